#pragma once
// Random entries of every kind a scene holds, for round trips through its
// forms (a file, a page's address): edges of any characters an edit can hold,
// the ones the forms escape among them, and angles and weights anywhere in
// their ranges.

#include "app/SceneFile.h"
#include "core/SceneParameters.h"

#include <QString>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>

// A character of any kind an edit can hold: the ones JSON escapes, ASCII,
// other characters of the first plane and beyond it; no surrogate.
inline char32_t AnyCharacter(std::mt19937 &random)
{
    static constexpr char32_t kEscaped[] = {U'"',  U'\\', U'/',  U'\0',   U'\b',  U'\f',
                                            U'\n', U'\r', U'\t', U'\x1f', U'\x7f'};
    switch (random() % 4) {
    case 0:
        return kEscaped[random() % std::size(kEscaped)];
    case 1:
        return char32_t(0x20 + random() % 0x5f);
    case 2: {
        const char32_t c = char32_t(0x80 + random() % (0x10000 - 0x80));
        return c >= 0xd800 && c < 0xe000 ? U'\xfffd' : c;
    }
    default:
        return char32_t(0x10000 + random() % (0x110000 - 0x10000));
    }
}

inline std::string AnyText(std::mt19937 &random, int length)
{
    std::u32string characters;
    for (int i = 0; i < length; ++i)
        characters += AnyCharacter(random);
    return QString::fromStdU32String(characters).toStdString();
}

inline int32_t AnyIn(std::mt19937 &random, EntryRange range)
{
    return range.min + int32_t(random() % uint32_t(range.max - range.min + 1));
}

inline ParameterEntries AnyEntries(std::mt19937 &random)
{
    ParameterEntries entries;
    for (std::string *edge : {&entries.X1, &entries.X2, &entries.Y1})
        *edge = AnyText(random, int(random() % 24));
    entries.Alpha = AnyIn(random, kAngleRange);
    entries.Beta = AnyIn(random, kAngleRange);
    for (auto &row : entries.Weights)
        for (int32_t &weight : row)
            weight = AnyIn(random, kWeightRange);
    return entries;
}
