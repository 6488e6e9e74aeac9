// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a breach list in the published form (HASH:COUNT, 40 upper-case hex digits, CR LF, ordered
// by hash) of about SIZE gigabytes: made-up hashes spread evenly over the whole range, with the
// lines of KNOWN (already in that form and order) merged in where they belong.
//   hibp_list OUTPUT SIZE_GB KNOWN
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static uint64_t State = 0x9e3779b97f4a7c15u;

static uint64_t Next(void)
{
    // xorshift64*: fast, and the same list on every run.
    State ^= State >> 12;
    State ^= State << 25;
    State ^= State >> 27;
    return State * 0x2545f4914f6cdd1du;
}

static void Hex(char* Out, uint64_t Value, int Digits)
{
    static const char Digit[] = "0123456789ABCDEF";
    for (int I = Digits - 1; I >= 0; --I, Value >>= 4)
        Out[I] = Digit[Value & 15];
}

int main(int Argc, char** Argv)
{
    if (Argc != 4) {
        fprintf(stderr, "usage: hibp_list OUTPUT SIZE_GB KNOWN\n");
        return 2;
    }
    FILE* Out = fopen(Argv[1], "wb");
    FILE* Known = fopen(Argv[3], "rb");
    if (!Out || !Known) {
        perror("hibp_list");
        return 1;
    }
    static char Buffer[1 << 20];
    setvbuf(Out, Buffer, _IOFBF, sizeof Buffer);
    // About 46 bytes a line, counts of one to three digits mostly.
    const uint64_t Lines = (uint64_t)(atof(Argv[2]) * 1e9 / 46);
    const uint64_t Step = UINT64_MAX / Lines;
    char KnownLine[128] = "";
    int HaveKnown = fgets(KnownLine, sizeof KnownLine, Known) != NULL;
    char Line[64];
    for (uint64_t I = 0; I < Lines; ++I) {
        // The top 64 bits rise from line to line; the other 96 are random.
        Hex(Line, I * Step + Next() % Step, 16);
        Hex(Line + 16, Next(), 16);
        Hex(Line + 32, Next() >> 32, 8);
        const int Length = 40 + sprintf(Line + 40, ":%" PRIu64 "\r\n", 1 + Next() % (I % 97 == 0 ? 100000 : 300));
        while (HaveKnown && memcmp(KnownLine, Line, 40) < 0) {
            fputs(KnownLine, Out);
            HaveKnown = fgets(KnownLine, sizeof KnownLine, Known) != NULL;
        }
        fwrite(Line, 1, (size_t)Length, Out);
    }
    while (HaveKnown) {
        fputs(KnownLine, Out);
        HaveKnown = fgets(KnownLine, sizeof KnownLine, Known) != NULL;
    }
    return fclose(Out) == 0 ? 0 : 1;
}
