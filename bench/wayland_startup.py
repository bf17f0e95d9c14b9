# Start-up times under a running sway: exec to the window's "new" event on sway's IPC, for each
# command given, round after round so that they share the machine's state; medians in ms.
#   wayland_startup.py <runs> <name>=<command> ...   (commands split on blanks)
import json, os, signal, statistics, subprocess, sys, time


def one_start(command):
	watch = subprocess.Popen(["swaymsg", "-m", "-r", "-t", "subscribe", '["window"]'],
		stdout=subprocess.PIPE, text=True)
	time.sleep(0.2)	# subscribed before the program starts
	start = time.monotonic()
	program = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
	elapsed = None
	for line in watch.stdout:
		event = json.loads(line)
		if event.get("change") == "new" and event["container"].get("pid") == program.pid:
			elapsed = (time.monotonic() - start) * 1000
			break
	watch.kill()
	watch.wait()
	program.send_signal(signal.SIGTERM)
	program.wait()
	return elapsed


def main(argv):
	runs = int(argv[1])
	commands = [item.split("=", 1) for item in argv[2:]]
	times = {name: [] for name, _ in commands}
	for _ in range(runs):
		for name, command in commands:
			times[name].append(one_start(command.split()))
	for name, _ in commands:
		values = [t for t in times[name] if t is not None]
		print("%-28s median %7.1f ms  min %7.1f  max %7.1f  (%d runs)" % (name,
			statistics.median(values), min(values), max(values), len(values)))
	return 0


if __name__ == "__main__":
	sys.exit(main(sys.argv))
