// SPDX-License-Identifier: GPL-3.0-or-later
// The characters that no password may hold, one of each kind that reaches a generator: controls,
// line breaks, spaces other than U+0020, format characters (invisible, or turning the text
// around), the other invisible ones (fillers, selectors, blank braille), private use, what broken
// input decodes to, unassigned code points and lone surrogates.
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

inline constexpr std::array<TNeverDrawn, 58> NeverDrawn{{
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
    {"no-break space", 0x00A0},
    {"en quad", 0x2000},
    {"hair space", 0x200A},
    {"narrow no-break space", 0x202F},
    {"ideographic space", 0x3000},
    {"combining grapheme joiner", 0x034F},
    {"Hangul choseong filler", 0x115F},
    {"Hangul jungseong filler", 0x1160},
    {"Hangul filler", 0x3164},
    {"halfwidth Hangul filler", 0xFFA0},
    {"Mongolian free variation selector", 0x180B},
    {"variation selector 16", 0xFE0F},
    {"variation selector 17", 0xE0100},
    {"braille pattern blank", 0x2800},
    {"private use U+E000", 0xE000},
    {"private use U+F0000", 0xF0000},
    {"private use U+10FFFD", 0x10FFFD},
    {"shorthand format U+1BCA0", 0x1BCA0},
    {"lone high surrogate", 0xD800},
    {"lone low surrogate", 0xDFFF},
}};
