#pragma once

#include "plugin/NumberText.h"

#include <CLI/CLI.hpp>

#include <algorithm>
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

// The long names of the options of `scope`, dashes included.
inline std::vector<std::string> optionNames(const CLI::App& scope)
{
    std::vector<std::string> names;
    for (const auto* option : scope.get_options())
        for (const auto& name : option->get_lnames())
            names.push_back("--" + name);
    return names;
}

// The commands of `app` that take the option `name`.
inline std::vector<std::string> commandsTaking(const CLI::App& app, const std::string& name)
{
    std::vector<std::string> commands;
    for (const auto* command : app.get_subcommands({}))
        if (const auto names = optionNames(*command); std::find(names.begin(), names.end(), name) != names.end())
            commands.push_back(command->get_name());
    return commands;
}

// "a", "a or b", "a, b or c".
inline std::string alternatives(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return text;
}

// What the command line holds that no command or option of `app` takes, in words: an option of
// a command given before the command or with another, or else the known word nearest to it.
inline std::string describeExtras(const CLI::App& app)
{
    std::vector<std::string> options = optionNames(app), commands;
    const auto chosen = app.get_subcommands();
    for (const auto* command : chosen)
        for (const auto& name : optionNames(*command))
            options.push_back(name);
    if (chosen.empty())
        for (const auto* command : app.get_subcommands({}))
            commands.push_back(command->get_name());

    const auto extras = app.remaining(true);
    const auto& first = extras.front();
    const bool isOption = first.rfind('-', 0) == 0;
    const auto name = first.substr(0, first.find('='));
    if (! isOption && commands.empty())
        return "unexpected argument '" + first + "'";
    if (const auto owners = isOption ? commandsTaking(app, name) : std::vector<std::string>(); ! owners.empty())
    {
        const auto command = chosen.empty() ? std::string() : chosen.front()->get_name();
        const bool commandTakesIt = std::find(owners.begin(), owners.end(), command) != owners.end();
        if (! command.empty() && ! commandTakesIt)
            return name + " is an option of " + alternatives(owners) + ", not of " + command;
        return name + " is an option of " + (commandTakesIt ? command : alternatives(owners)) + ": put it after the command ("
             + app.get_name() + " " + (commandTakesIt ? command : owners.front()) + " " + name + " ...)";
    }
    const auto meant = nearest(name, isOption ? options : commands);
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

// A wall-clock moment, in ms since 1970, within a day of now (when the command line is read):
// one further off is a mistake (a stamp in seconds or microseconds, say), and no wait is longer.
inline CLI::Option* addMomentNearNow(CLI::App& app, const std::string& name, juce::int64& value, const std::string& description)
{
    constexpr juce::int64 kDayMs = 24 * 60 * 60 * 1000;
    auto* option = app.add_option_function<std::string>(
        name, [&value](const std::string& text) { value = *detail::readNumber<juce::int64>(text); }, description);
    option->check(CLI::Validator(
        [](const std::string& text) {
            const auto now = juce::Time::currentTimeMillis();
            const auto moment = detail::readNumber<juce::int64>(text);
            return moment && *moment >= now - kDayMs && *moment <= now + kDayMs
                     ? std::string()
                     : "'" + text + "' is not a moment within a day of now in ms since 1970 (now is " + detail::toText(now) + ")";
        },
        "", "moment"));
    option->type_name("EPOCH_MS");
    option->description(description + " (within a day of now)");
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

// "error: ..." on the error stream; the exit status of a command line that asked for what
// cannot be, found only once the command looked (an option's file, the plug-in's parameters).
inline int reportUsageError(const juce::String& error)
{
    reportError(error);
    return kUsageError;
}

} // namespace velmora::tools
