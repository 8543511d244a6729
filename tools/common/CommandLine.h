#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <iostream>
#include <map>

// The tools' command lines: "COMMAND [--name value] [--flag]", and how errors are reported.
namespace velmora::tools
{

using Command = std::function<int(const juce::StringArray& args)>;

// The arguments after the program's name.
inline juce::StringArray argumentsOf(int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));
    return args;
}

// Runs the command named by the first argument with the rest; the usage on --help, or as an
// error (exit code 2) when there is no command of that name.
inline int runCommand(juce::StringArray args, const std::map<juce::String, Command>& commands, const char* usage)
{
    if (args[0] == "--help" || args[0] == "-h")
    {
        std::cout << usage;
        return 0;
    }
    const auto command = commands.find(args[0]);
    if (command == commands.end())
    {
        std::cerr << usage;
        return 2;
    }
    args.remove(0);
    return command->second(args);
}

// "error: ..." on the error stream; the exit code of a failed command.
inline int reportError(const juce::String& error)
{
    std::cerr << "error: " << error << "\n";
    return 1;
}

// The argument after `--name`, or `fallback`.
inline juce::String optionValue(const juce::StringArray& args, const juce::String& name, const juce::String& fallback = {})
{
    const int index = args.indexOf("--" + name);
    return index >= 0 && index + 1 < args.size() ? args[index + 1] : fallback;
}

inline bool hasFlag(const juce::StringArray& args, const juce::String& name)
{
    return args.contains("--" + name);
}

} // namespace velmora::tools
