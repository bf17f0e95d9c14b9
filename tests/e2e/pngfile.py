# PNG files as raw RGB rows, through ImageMagick, for the tests that compare pictures.
import subprocess


def read_png(path):
	size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
		check=True).stdout.split()
	data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
		check=True).stdout
	return int(size[0]), int(size[1]), data
