#pragma once
// Names for the instances of parameterised tests, so that the test list and
// failures show a case by what it is instead of dumping its bytes.
//
// Cases that carry a `name`:
//   using named_cases::PrintTo; // in the namespace of the case type
//   INSTANTIATE_TEST_SUITE_P(Recorded, SomeTest, ValuesIn(cases), CaseName);
// Any other parameter that GoogleTest can print, tuples from
// ::testing::Combine included:
//   INSTANTIATE_TEST_SUITE_P(Ways, SomeTest, Values(...), PrintedName);

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <tuple>

template <class Case>
concept NamedCase = requires(const Case &c)
{
    {
        c.name
        } -> std::convertible_to<std::string>;
};

namespace named_cases
{

// GoogleTest prints a parameter through a PrintTo that argument-dependent
// lookup finds in the parameter's namespace, hence the using-declaration there.
// Being constrained, this one is preferred to GoogleTest's catch-all.
template <NamedCase Case> void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// Only letters, digits and underscores make a test name.
inline std::string Identifier(std::string text)
{
    for (char &c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return text;
}

template <class Parameter> std::string NameOf(const Parameter &parameter)
{
    return Identifier(::testing::PrintToString(parameter));
}

template <class... Elements> std::string NameOf(const std::tuple<Elements...> &parameter)
{
    return std::apply(
        [](const auto &first, const auto &...rest) {
            return (NameOf(first) + ... + ("_" + NameOf(rest)));
        },
        parameter);
}

} // namespace named_cases

// The name generators for INSTANTIATE_TEST_SUITE_P.
inline constexpr auto CaseName = [](const auto &info) { return std::string(info.param.name); };
inline constexpr auto PrintedName = [](const auto &info) {
    return named_cases::NameOf(info.param);
};
