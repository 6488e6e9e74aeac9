// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a batch of random passwords: the least work that makes the same output as
// `vornak --stdout --count N --length L` with the default settings. getrandom in 64 KiB blocks,
// one rejection table from byte to character, output in 1 MiB writes.
//   floor N L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <unistd.h>

enum { RandomBlock = 64 * 1024, OutputBlock = 1024 * 1024 };

static unsigned char Random[RandomBlock];
static size_t RandomNext = RandomBlock;
static char Output[OutputBlock];
static size_t OutputFill;

static void Fail(const char* What)
{
    perror(What);
    exit(1);
}

static unsigned char NextByte(void)
{
    if (RandomNext == RandomBlock) {
        for (size_t Done = 0; Done < RandomBlock;) {
            const ssize_t Read = getrandom(Random + Done, RandomBlock - Done, 0);
            if (Read < 0)
                Fail("getrandom");
            Done += (size_t)Read;
        }
        RandomNext = 0;
    }
    return Random[RandomNext++];
}

static void Flush(void)
{
    for (size_t Done = 0; Done < OutputFill;) {
        const ssize_t Written = write(1, Output + Done, OutputFill - Done);
        if (Written < 0)
            Fail("write");
        Done += (size_t)Written;
    }
    OutputFill = 0;
}

static void Put(char Ch)
{
    Output[OutputFill++] = Ch;
    if (OutputFill == OutputBlock)
        Flush();
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: floor COUNT LENGTH\n");
        return 2;
    }
    const long Count = atol(argv[1]);
    const long Length = atol(argv[2]);
    // The default set: letters and doubled digits without the look-alikes 1iIl0oO, in the same order.
    const char* Set = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ2345678923456789";
    const int Size = (int)strlen(Set);
    const int Limit = 256 / Size * Size;
    int Table[256];
    for (int Byte = 0; Byte < 256; ++Byte)
        Table[Byte] = Byte < Limit ? Set[Byte % Size] : -1;
    for (long I = 0; I < Count; ++I) {
        for (long J = 0; J < Length; ++J) {
            int Ch;
            while ((Ch = Table[NextByte()]) < 0) {
            }
            Put((char)Ch);
        }
        Put('\n');
    }
    Flush();
    return 0;
}
