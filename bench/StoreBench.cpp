// Flattening and reading back a full settings store: all fourteen keys, ten scores and names.
#include <DataIO.h>
#include <Message.h>
#include <SettingsKeys.h>

#include <benchmark/benchmark.h>

#include <vector>

static BMessage
FullStore()
{
	BMessage store(kPreferencesWhat);
	for (int32 i = 0; i < 10; i++) {
		// Adding under the same name again appends, so each name ends as an array of ten, with a
		// score and its player sharing an index. Scores run from 10000 down to 9100.
		store.AddInt32(kPrefScore, 10000 - i * 100);
		store.AddString(kPrefName, "PLAYER-ONE");
	}
	store.AddInt32(kPrefNumberOfScores, 10);
	// Paired with values by index: kPrefLeft gets 74, kPrefCw gets 79. Both arrays and the loop's
	// bound of 6 must change together.
	const char* keys[] = {kPrefLeft, kPrefRight, kPrefFast, kPrefDrop, kPrefCcw, kPrefCw};
	const int8 values[] = {74, 76, 75, 32, 85, 79};
	for (int i = 0; i < 6; i++)
		store.AddInt8(keys[i], values[i]);
	store.AddBool(kPrefShowNext, true);
	store.AddBool(kPrefSoundsOn, true);
	store.AddInt32(kPrefStartLevel, 1);
	store.AddInt32(kPrefRowsOfDebris, 0);
	store.AddString(kPrefVersion, "2.0");
	return store;
}

static void
BM_FlattenStore(benchmark::State& state)
{
	BMessage store = FullStore();
	// Allocated once, outside the timing; the store never changes, so the size stays right for
	// every pass.
	std::vector<char> buffer(store.FlattenedSize());
	for (auto _ : state) {
		// Asked again in the loop so that the time covers sizing as well as writing.
		ssize_t size = store.FlattenedSize();
		benchmark::DoNotOptimize(store.Flatten(buffer.data(), size));
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(state.iterations() * buffer.size());
}
BENCHMARK(BM_FlattenStore);

static void
BM_UnflattenStore(benchmark::State& state)
{
	BMessage store = FullStore();
	std::vector<char> buffer(store.FlattenedSize());
	store.Flatten(buffer.data(), buffer.size());
	// Reused, so each pass after the first reads into a message already filled by the one before.
	BMessage read;
	for (auto _ : state)
		benchmark::DoNotOptimize(read.Unflatten(buffer.data(), buffer.size()));
	state.SetBytesProcessed(state.iterations() * buffer.size());
}
BENCHMARK(BM_UnflattenStore);

static void
BM_UnflattenStoreFromStream(benchmark::State& state)
{
	BMessage store = FullStore();
	std::vector<char> buffer(store.FlattenedSize());
	store.Flatten(buffer.data(), buffer.size());
	BMessage read;
	for (auto _ : state) {
		// Made anew for each pass because reading moves the stream's position; this one starts at
		// 0.
		BMemoryIO stream(buffer.data(), buffer.size());
		benchmark::DoNotOptimize(read.Unflatten(&stream));
	}
	state.SetBytesProcessed(state.iterations() * buffer.size());
}
BENCHMARK(BM_UnflattenStoreFromStream);

