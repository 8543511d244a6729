#pragma once

#include "plugin/NumberText.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

// The tools' command lines, read with CLI11: commands and options with their help, each number
// read from its whole text (finite, within its range, whatever the locale), and every mistake
// (a missing value, an unknown or repeated option, a value out of range) refused with an error
// that names the option and exit status 2, before the command reads, sends or writes anything.
//
// Header-only, so that the host tool, which builds JUCE on its own, uses it too.
namespace velmora::tools
{

inline constexpr int kUsageError = 2;

namespace detail
{
template <typename Number>
std::optional<Number> readNumber(const std::string& text)
{
    if constexpr (std::is_floating_point_v<Number>)
        return plugin::text::parseFiniteNumber(text);
    else
    {
        Number value {};
        const auto* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        return error == std::errc() && stop == end && ! text.empty() ? std::optional(value) : std::nullopt;
    }
}

template <typename Number>
std::string toText(Number value)
{
    char digits[64];
    return { digits, std::to_chars(digits, digits + sizeof(digits), value).ptr };
}

template <typename Number>
std::string rangeText(Number lowest, Number highest)
{
    return toText(lowest) + " to " + toText(highest);
}

template <typename Number>
CLI::Validator rangeCheck(Number lowest, Number highest)
{
    return CLI::Validator(
        [lowest, highest](const std::string& text) {
            const auto number = readNumber<Number>(text);
            return number && lowest <= *number && *number <= highest ? std::string()
                                                                     : "'" + text + "' is not a number from " + rangeText(lowest, highest);
        },
        "", "range");
}

template <typename Number>
const char* typeName()
{
    return std::is_floating_point_v<Number> ? "NUMBER" : "INTEGER";
}

// The edits that turn one word into the other (Levenshtein).
inline std::size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
    {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const auto above = row[j];
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The known word nearest to `word`, when it is near enough to be what was meant.
inline std::optional<std::string> nearest(const std::string& word, const std::vector<std::string>& known)
{
    std::optional<std::string> best;
    std::size_t bestDistance = std::max<std::size_t>(2, word.size() / 3) + 1;
    for (const auto& candidate : known)
        if (const auto distance = editDistance(word, candidate); distance < bestDistance)
            best = candidate, bestDistance = distance;
    return best;
}

// What the command line holds that no command or option of `app` takes, in words.
inline std::string describeExtras(const CLI::App& app)
{
    std::vector<std::string> options, commands;
    std::vector<const CLI::App*> scopes { &app };
    for (const auto* chosen : app.get_subcommands())
        scopes.push_back(chosen);
    for (const auto* scope : scopes)
        for (const auto* option : scope->get_options())
            for (const auto& name : option->get_lnames())
                options.push_back("--" + name);
    if (app.get_subcommands().empty())
        for (const auto* command : app.get_subcommands({}))
            commands.push_back(command->get_name());

    const auto extras = app.remaining(true);
    const auto& first = extras.front();
    const bool isOption = first.rfind('-', 0) == 0;
    const auto name = first.substr(0, first.find('='));
    const auto meant = nearest(name, isOption ? options : commands);
    if (! isOption && commands.empty())
        return "unexpected argument '" + first + "'";
    return std::string(isOption ? "unknown option " : "unknown command ") + name + (meant ? " (did you mean " + *meant + "?)" : "");
}
// The parser's own words, but for a command line that names no command at all.
inline std::string describeMissingCommand(const CLI::App& app, const CLI::ParseError& mistake)
{
    if (app.get_require_subcommand_min() == 0 || ! app.get_subcommands().empty())
        return mistake.what();
    std::string commands;
    for (const auto* command : app.get_subcommands({}))
        commands += (commands.empty() ? "" : ", ") + command->get_name();
    return "name a command: " + commands;
}
} // namespace detail

// A number option, read from its whole text and kept within [lowest, highest]; the help shows
// the value it has now as the default.
template <typename Number>
CLI::Option* addNumber(CLI::App& app, const std::string& name, Number& value, Number lowest, Number highest,
                       const std::string& description)
{
    auto* option = app.add_option_function<std::string>(
        name, [&value](const std::string& text) { value = *detail::readNumber<Number>(text); }, description);
    option->check(detail::rangeCheck(lowest, highest));
    option->type_name(detail::typeName<Number>());
    option->description(description + " (" + detail::rangeText(lowest, highest) + ")");
    option->default_str(detail::toText(value));
    return option;
}

// A number option that has no value unless given.
template <typename Number>
CLI::Option* addNumber(CLI::App& app, const std::string& name, std::optional<Number>& value, Number lowest, Number highest,
                       const std::string& description)
{
    auto* option = app.add_option_function<std::string>(
        name, [&value](const std::string& text) { value = detail::readNumber<Number>(text); }, description);
    option->check(detail::rangeCheck(lowest, highest));
    option->type_name(detail::typeName<Number>());
    option->description(description + " (" + detail::rangeText(lowest, highest) + ")");
    return option;
}

// A text option, given at most once; `valid` refuses a value with the reason it returns.
inline CLI::Option* addText(CLI::App& app, const std::string& name, std::string& value, const std::string& description,
                            const CLI::Validator& valid = {})
{
    auto* option = app.add_option(name, value, description);
    if (valid.get_name() != "" || valid.get_description() != "")
        option->check(valid);
    return option;
}

// An option without a value, given at most once.
inline CLI::Option* addFlag(CLI::App& app, const std::string& name, bool& value, const std::string& description)
{
    return app.add_flag(name, value, description)->multi_option_policy(CLI::MultiOptionPolicy::Throw)->disable_flag_override();
}

// Reads the command line into the options added to `app`. Nothing when the command may go on;
// else its exit status: 0 after --help (the help of the command named, on standard output),
// kUsageError after a mistake, reported on the error stream.
inline std::optional<int> parse(CLI::App& app, int argc, char** argv)
{
    try
    {
        app.parse(argc, argv);
        return std::nullopt;
    }
    catch (const CLI::Success& help)
    {
        return app.exit(help);
    }
    catch (const CLI::ParseError& mistake)
    {
        // Words no command or option takes explain more than what they left missing.
        std::cerr << "error: " << (app.remaining(true).empty() ? detail::describeMissingCommand(app, mistake) : detail::describeExtras(app))
                  << "\n";
    }
    std::cerr << "run " << app.get_name() << " --help for the usage\n";
    return kUsageError;
}

// "error: ..." on the error stream; the exit status of a command that failed.
inline int reportError(const juce::String& error)
{
    std::cerr << "error: " << error.toStdString() << "\n";
    return 1;
}

} // namespace velmora::tools
