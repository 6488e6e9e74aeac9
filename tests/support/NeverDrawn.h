// SPDX-License-Identifier: GPL-3.0-or-later
// The characters that no password may hold, one of each kind that reaches a generator: controls,
// line breaks, format characters (invisible, or turning the text around), what broken input
// decodes to, unassigned code points and lone surrogates.
#pragma once

#include <QString>

#include <array>

struct TNeverDrawn
{
    const char* Name;
    char32_t CodePoint;

    // The code point as UTF-16; a surrogate stands alone.
    QString Text() const
    {
        return QChar::requiresSurrogates(CodePoint) ? QString::fromUcs4(&CodePoint, 1)
                                                    : QString(QChar(char16_t(CodePoint)));
    }
};

inline constexpr std::array<TNeverDrawn, 40> NeverDrawn{{
    {"NUL", 0x0000},
    {"Tab", 0x0009},
    {"VT", 0x000B},
    {"FF", 0x000C},
    {"ESC", 0x001B},
    {"DEL", 0x007F},
    {"NEL", 0x0085},
    {"C1 APC", 0x009F},
    {"soft hyphen", 0x00AD},
    {"Arabic letter mark", 0x061C},
    {"zero width space", 0x200B},
    {"zero width non-joiner", 0x200C},
    {"zero width joiner", 0x200D},
    {"left-to-right mark", 0x200E},
    {"right-to-left mark", 0x200F},
    {"line separator", 0x2028},
    {"paragraph separator", 0x2029},
    {"left-to-right embedding", 0x202A},
    {"right-to-left embedding", 0x202B},
    {"pop directional formatting", 0x202C},
    {"left-to-right override", 0x202D},
    {"right-to-left override", 0x202E},
    {"word joiner", 0x2060},
    {"function application", 0x2061},
    {"invisible times", 0x2062},
    {"invisible separator", 0x2063},
    {"invisible plus", 0x2064},
    {"left-to-right isolate", 0x2066},
    {"right-to-left isolate", 0x2067},
    {"first strong isolate", 0x2068},
    {"pop directional isolate", 0x2069},
    {"byte-order mark", 0xFEFF},
    {"replacement character", 0xFFFD},
    {"unassigned U+0378", 0x0378},
    {"noncharacter U+FFFF", 0xFFFF},
    {"unassigned plane 3", 0x3FFFD},
    {"musical format U+1D173", 0x1D173},
    {"language tag U+E0001", 0xE0001},
    {"lone high surrogate", 0xD800},
    {"lone low surrogate", 0xDFFF},
}};
