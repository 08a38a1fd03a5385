#pragma once
// Cases of a parameterised test that carry a `name`: each instance is named
// after its case, and the test list and failures print the case as its name
// instead of dumping its bytes.
//
//   using named_cases::PrintTo; // in the namespace of the case type
//   INSTANTIATE_TEST_SUITE_P(Recorded, SomeTest, ValuesIn(cases), CaseName);

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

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

} // namespace named_cases

// The name generator for INSTANTIATE_TEST_SUITE_P.
inline constexpr auto CaseName = [](const auto &info) { return std::string(info.param.name); };
