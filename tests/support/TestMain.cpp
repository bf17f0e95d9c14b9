// Every test program runs in-process on the headless backends.
#include <Backends.h>

#include <gtest/gtest.h>

int
main(int argc, char** argv)
{
	BPrivate::select_backends(BPrivate::B_HEADLESS_BACKENDS);
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
