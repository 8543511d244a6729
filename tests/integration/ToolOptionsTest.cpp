// Every tool as a newcomer mistypes it: each mistake on the command line is refused with an
// error that names the option, exit status 2, before anything is read, sent or written. And
// what the tools do to the machine when they cannot do what they were asked: an old file
// survives a failed write, a player with no port to use says so.

#include "demo/DemoMaterial.h"
#include "link/LinkProtocol.h"
#include "player/WavFile.h"
#include "support/HostTool.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{
// One row of the table below: the program to run, its arguments, and a text its output must
// contain. The text is matched as a part of the output, so a row can give only the beginning of a
// message when the rest varies from run to run.
struct Mistake
{
    const char* tool;
    // The vector holds bare pointers and copies no text, so whatever they point to must live as
    // long as the table.
    std::vector<const char*> args; // OUT stands for a path that must not come to exist
    const char* says;
};

// OUT and WAV are recognised by their address, not by their letters. A row must use these
// constants themselves, since a literal "OUT" written in a row is not sure to be replaced by the
// path.
const char* const kOut = "OUT";
const char* const kWav = "WAV"; // a WAV file that exists
// One character more than the 128 an identifier may have. The string stands at namespace scope
// because the table keeps only its c_str().
const std::string kTooLongIdText(129, 's');
const char* const kTooLongId = kTooLongIdText.c_str();
// Now in ms since 1970, and in microseconds, a stamp a player may give by mistake.
const std::string kNowText = std::to_string(juce::Time::currentTimeMillis());
// A thousand times the value in milliseconds: 1,700,000,000,000 becomes 1,700,000,000,000,000,
// which read as milliseconds lies far more than a day from now.
const std::string kNowInMicrosecondsText = std::to_string(juce::Time::currentTimeMillis() * 1000);
// These two point into the strings above, which are const and so never move their text. They must
// come after the strings, because objects of one source file are initialised in the order they are
// defined.
const char* const kNow = kNowText.c_str();
const char* const kNowInMicroseconds = kNowInMicrosecondsText.c_str();

// A row is meant to be wrong in one way, so that the error can only be about that. For example,
// --start-at gets the valid kNow where the missing --realtime is the mistake. In rows such as
// stream or state, OUT stands in the place of the bundle and does not exist, so the expected
// message also shows that options are checked before the bundle is looked for. The rows with
// microseconds expect only the start of the message, as the number after it is different in every
// run.
const Mistake kMistakes[] = {
    { VELMORA_PLAYER_PATH, {}, "name a command: discover, monitor, measure, analyze" },
    { VELMORA_PLAYER_PATH, { "mesure" }, "unknown command mesure (did you mean measure?)" },
    { VELMORA_PLAYER_PATH, { "measure", "--wav", kWav, "--percent", "abc" }, "--percent: 'abc' is not a number from 0 to 100" },
    { VELMORA_PLAYER_PATH, { "measure", "--wav", kWav, "--percent", "50%" }, "--percent: '50%' is not a number" },
    { VELMORA_PLAYER_PATH, { "measure", "--wav", kWav, "--percent", "150" }, "--percent: '150' is not a number from 0 to 100" },
    { VELMORA_PLAYER_PATH, { "measure", "--wav", kWav, "--percent" }, "--percent" },
    { VELMORA_PLAYER_PATH, { "measure", "--wav", kWav, "--durtion", "30" }, "unknown option --durtion (did you mean --duration?)" },
    { VELMORA_PLAYER_PATH, { "measure", "--wav", kWav, "--duration", "20", "--duration", "30" }, "--duration" },
    { VELMORA_PLAYER_PATH, { "measure", "--wav", kWav, "--duration", "nan" }, "--duration: 'nan' is not a number from 10 to 60" },
    { VELMORA_PLAYER_PATH, { "measure", "--wav", kWav, "--json", "--json" }, "--json" },
    { VELMORA_PLAYER_PATH, { "measure", "--wav", kWav, "--port", "39839" }, "--port: '39839' is not a number from 39840 to 39855" },
    { VELMORA_PLAYER_PATH, { "monitor", "--wav", kWav, "--song", kTooLongId }, "--song: an identifier has 1 to 128 characters" },
    { VELMORA_PLAYER_PATH, { "monitor", "--wav", kWav, "--instance", "x", "--port", "39840" }, "--instance excludes --port" },
    { VELMORA_PLAYER_PATH, { "measure", "--percent", "50" }, "--wav is required" },
    { VELMORA_PLAYER_PATH, { "--percent", "50", "measure", "--wav", kWav }, "--percent is an option of measure: put it after the command (velmora_player measure --percent ...)" },
    { VELMORA_PLAYER_PATH, { "--duration", "30" }, "--duration is an option of measure or analyze: put it after the command (velmora_player measure --duration ...)" },
    { VELMORA_PLAYER_PATH, { "monitor", "--wav", kWav, "--percent", "50" }, "--percent is an option of measure, not of monitor" },
    { VELMORA_PLAYER_PATH, { "measure", "--wav", kWav, "--curve", "nosuchcurve" }, "--curve: no built-in curve and no file named" },
    { VELMORA_PLAYER_PATH, { "measure", "--wav", kWav, "--start-at", "1" }, "--start-at: '1' is not a moment within a day of now in ms since 1970" },
    { VELMORA_PLAYER_PATH, { "monitor", "--wav", kWav, "--start-at", kNowInMicroseconds }, "--start-at: '" },
    { VELMORA_PLAYER_PATH, { "measure", "--wav", kWav, "--start-at", "9223372036854775807" }, "--start-at: '9223372036854775807' is not a moment" },
    { VELMORA_PLAYER_PATH, { "analyze", "--reference", kWav }, "--live is required" },
    { VELMORA_PLAYER_PATH, { "analyze", "--live", kWav, "--reference", kWav, "--path-offset", "abc" }, "--path-offset: 'abc' is not a number from -24 to 24" },
    { VELMORA_PLAYER_PATH, { "analyze", "--live", kWav, "--reference", kWav, "--gate", "-45 dB" }, "--gate: '-45 dB' is not a number" },
    { VELMORA_PLAYER_PATH, { "analyze", "--live", kWav, "--reference", kWav, "--plot", kOut, "--from", "0" }, "--from: '0' is not a number from 0.1" },
    { VELMORA_HOST_PATH, { "info" }, "BUNDLE is required" },
    { VELMORA_HOST_PATH, { "stream", kOut, "--tone", "440:-20:1", "--block", "0" }, "--block: '0' is not a number from 1 to 8192" },
    { VELMORA_HOST_PATH, { "stream", kOut, "--tone", "440:-20" }, "--tone: '440:-20' is not HZ:DBFS:SECONDS" },
    { VELMORA_HOST_PATH, { "stream", kOut, "--tone", "440:-20:x" }, "--tone: '440:-20:x' is not HZ:DBFS:SECONDS" },
    { VELMORA_HOST_PATH, { "stream", kOut, "--wav", kWav, "--tone", "440:-20:1" }, "--wav excludes --tone" },
    { VELMORA_HOST_PATH, { "stream", kOut, "--start-at", kNow }, "--start-at requires --realtime" },
    { VELMORA_HOST_PATH, { "stream", kOut, "--realtime", "--start-at", kNowInMicroseconds }, "--start-at: '" },
    { VELMORA_HOST_PATH, { "stream", kOut, "--realtime", "--start-at", "-1" }, "--start-at: '-1' is not a moment within a day of now" },
    { VELMORA_HOST_PATH, { "stream", kOut, "--set", "0=loud" }, "--set: '0=loud' is not INDEX=TEXT, TEXT a number of dB" },
    { VELMORA_HOST_PATH, { "state", kOut, "--set", "1=１，２，３" }, "--set: '1=１，２，３' is not INDEX=TEXT" },
    { VELMORA_HOST_PATH, { "stream", kOut, "--channels", "3" }, "--channels: '3' is not a number from 1 to 2" },
    { VELMORA_HOST_PATH, { "stream", kOut, "--realtim" }, "unknown option --realtim (did you mean --realtime?)" },
    { VELMORA_HOST_PATH, { "state", kOut, "--set", "gate=-50" }, "--set: 'gate=-50' is not INDEX=TEXT" },
    { VELMORA_HOST_PATH, { "state", kOut, "--save", kOut, "--locale", "xx_YY" }, "--locale: no locale named xx_YY here" },
    { VELMORA_HOST_PATH, { "instances", kOut, "--count", "2", "--close-order", "0,5" }, "--close-order: 5 is not an instance (0 to 1)" },
    { VELMORA_HOST_PATH, { "editor", kOut, "--seconds", "-1" }, "--seconds: '-1' is not a number from 0.1 to 600" },
    { VELMORA_RENDER_PATH, {}, "SCENE is required" },
    { VELMORA_RENDER_PATH, { "finished", kOut }, "finished" },
    { VELMORA_RENDER_PATH, { "complete", kOut, "--scale", "2" }, "unknown option --scale" },
    { VELMORA_DEMO_PATH, { kOut, "--seconds", "abc" }, "--seconds: 'abc' is not a number from 10 to 600" },
    { VELMORA_DEMO_PATH, { kOut, "--latency", "5" }, "unknown option --latency (did you mean --latency-ms?)" },
    { VELMORA_DEMO_PATH, { kOut, "--offset-db" }, "--offset-db" },
    { VELMORA_ACCURACY_PATH, { "--out", kOut, "--songs", "0" }, "--songs: '0' is not a number from 1 to 10000" },
    { VELMORA_ACCURACY_PATH, { "--out", kOut, "--sogns", "3" }, "unknown option --sogns (did you mean --songs?)" },
    { VELMORA_ACCURACY_PATH, { "--out", kOut, "--first-seed", "-1" }, "--first-seed: '-1' is not a number" },
    { VELMORA_EXAMPLES_PATH, {}, "--check" },
    { VELMORA_EXAMPLES_PATH, { "--check", kOut, "--update", kOut }, "--check excludes --update" },
};

// Runs every row as a process of its own. Inside the loop there are only EXPECT checks, so one
// failing row is reported with its command line and the rows after it still run.
TEST(ToolOptions, EveryMistakeIsNamedAndChangesNothing)
{
    // JUCE's createTempFile only finds a name that is not taken and creates nothing, so the folder
    // has to be made here.
    const auto folder = juce::File::createTempFile("velmora-options");
    ASSERT_TRUE(folder.createDirectory());
    const auto wav = folder.getChildFile("song.wav");
    ASSERT_TRUE(wav.replaceWithText("RIFF")); // never read: the options are refused first
    // Only a path so far. It is shared by all rows and not removed between them, so if one row
    // created it, the rows after it would fail as well and the first failure is the one to look
    // at.
    const auto out = folder.getChildFile("out");
    for (const auto& mistake : kMistakes)
    {
        // The command is built afresh for each row, with the two placeholders replaced by real
        // paths. The other arguments are read as UTF-8 because one row holds full-width digits and
        // commas, which the plain String constructor does not take.
        juce::StringArray command { mistake.tool };
        for (const char* arg : mistake.args)
            command.add(arg == kOut ? out.getFullPathName() : arg == kWav ? wav.getFullPathName() : juce::String::fromUTF8(arg));
        const auto run = test::runTool(command);
        const auto shown = command.joinIntoString(" ");
        // Status 2 stands for a command line that was refused. The tests further down expect 1 for
        // a correct command whose work failed, and a script can tell the two apart.
        EXPECT_EQ(run.exitCode, 2) << shown << "\n" << run.output;
        // The prefix and the message are looked for separately, so a row need not begin where the
        // message does.
        EXPECT_TRUE(run.output.contains("error: ") && run.output.contains(juce::String::fromUTF8(mistake.says))) << shown << "\n" << run.output;
        EXPECT_FALSE(out.exists()) << shown;
    }
    folder.deleteRecursively();
}

// An output that cannot be written (here inside a file) is named, and the run fails.
TEST(ToolOptions, AnOutputThatCannotBeWrittenIsNamed)
{
    // A path below a regular file cannot be created by any user. A folder without write permission
    // would not do here, because root can write to it all the same.
    const auto file = juce::File::createTempFile("velmora-not-a-folder");
    ASSERT_TRUE(file.replaceWithText("a file"));
    const auto out = file.getChildFile("out");
    for (const char* scene : { "complete", "all", "installer" })
    {
        const auto run = test::runTool({ VELMORA_RENDER_PATH, scene, out.getFullPathName() });
        // The command line is correct and the writing fails, so the status is 1 and not 2.
        EXPECT_EQ(run.exitCode, 1) << scene << "\n" << run.output;
        EXPECT_TRUE(run.output.contains("error: cannot write " + out.getFullPathName())) << scene << "\n" << run.output;
    }
    file.deleteFile();
}

// A write that fails half way (here at a limit on file sizes, as on a full disk) leaves the old
// file as it was, and the tool says it could not write it: a picture, a plot, a WAV file.
TEST(ToolOptions, AFailedWriteKeepsTheOldFile)
{
    const auto folder = juce::File::createTempFile("velmora-failed-write");
    ASSERT_TRUE(folder.createDirectory());
    const auto vocal = folder.getChildFile("vocal.wav"), png = folder.getChildFile("picture.png"),
               wav = folder.getChildFile("separated-vocal.wav");
    juce::String error;
    // Real audio this time, because analyze has to read it and get as far as writing its plot. Its
    // 14 seconds leave room for the 10 that --duration asks for. It is written by the test itself,
    // which is not under the size limit set below.
    ASSERT_TRUE(player::writeWav(vocal, demo::separatedVocal(14.0, 48000.0), error)) << error;
    // Each case pairs a command with the file whose old content must survive. The demo tool is
    // given only the folder and names separated-vocal.wav itself.
    const struct { juce::StringArray command; juce::File written; } cases[] = {
        { { VELMORA_RENDER_PATH, "complete", png.getFullPathName() }, png },
        { { VELMORA_PLAYER_PATH, "analyze", "--live", vocal.getFullPathName(), "--reference", vocal.getFullPathName(), "--duration", "10",
            "--plot", png.getFullPathName() },
          png },
        { { VELMORA_DEMO_PATH, folder.getFullPathName(), "--seconds", "10" }, wav },
    };
    for (const auto& c : cases)
    {
        const auto shown = c.command.joinIntoString(" ");
        // Written anew for each case, since the first two share picture.png and each must find an
        // old file in its place.
        ASSERT_TRUE(c.written.replaceWithText("the file before"));
        // The link's capture (VELMORA_LINK_CAPTURE) could not write its lines under the limit either.
        juce::StringArray limited { "sh", "-c", "unset VELMORA_LINK_CAPTURE; trap '' XFSZ; ulimit -f 8; exec \"$@\"", "sh" };
        // The command's words become "$@" in the script, after the last "sh", which is its $0.
        // ulimit -f counts blocks of 512 bytes, so 8 of them let a file grow to 4096 bytes;
        // reading the larger vocal.wav is not affected. A write past the limit normally kills the
        // process with SIGXFSZ. Ignoring the signal, which lasts through exec, turns that into a
        // write error the tool can report. With exec the status is the tool's own.
        limited.addArray(c.command);
        const auto run = test::runTool(limited);
        EXPECT_EQ(run.exitCode, 1) << shown << "\n" << run.output;
        EXPECT_TRUE(run.output.contains("error: cannot write " + c.written.getFullPathName())) << run.output;
        // The old text must be there in full, so the tool may not truncate the file before the new
        // content is complete.
        EXPECT_EQ(c.written.loadFileAsString(), "the file before") << shown;
        // Counts the files whose names begin like the target's, as picture* does for picture.png.
        // One is the old file itself; a second would be a partly written file left beside it.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, c.written.getFileNameWithoutExtension() + "*"), 1) << shown;
    }
    folder.deleteRecursively();
}

// With no port outside the link's free (only the link's are the system's ephemeral ports), the
// player says so, instead of sending from any port it is given.
TEST(ToolOptions, ThePlayerSaysSoWhenNoPortOutsideTheLinkIsLeft)
{
    // The setting for ephemeral ports belongs to the network namespace, so with unshare --net the
    // change stays inside and the machine's own range is untouched. From then on a port chosen by
    // the system lies in the link's range. ulimit -n caps the sockets the player can hold at once,
    // and $0 is the player's path, given after the script.
    const auto run = test::runTool({ "unshare", "--net", "sh", "-c",
                                     "echo " + juce::String(link::kFirstPort) + " " + juce::String(link::kLastPort)
                                         + " > /proc/sys/net/ipv4/ip_local_port_range && ulimit -n 256 && exec \"$0\" discover",
                                     VELMORA_PLAYER_PATH });
    // Looked at before the status, because unshare's own failure also ends with a nonzero status
    // and would say nothing about the player.
    if (run.output.contains("unshare failed"))
        GTEST_SKIP() << "a network namespace of its own needs root: " << run.output;
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The ports are written out here and in the --port row of the table, while the script takes
    // them from the link's constants. A change of the range has to be made in all of these places.
    EXPECT_TRUE(run.output.contains("error: the player could bind no UDP port on 127.0.0.1 outside the link's 39840-39855")) << run.output;
}

// The text after each equals sign is the option's default, so changing a default in the player
// means changing it here.
TEST(ToolOptions, HelpShowsTheDefaultsAndSucceeds)
{
    // No --wav is given, which measure refuses otherwise with "--wav is required": help has to be
    // handled before the check for required options.
    const auto help = test::runTool({ VELMORA_PLAYER_PATH, "measure", "--help" });
    EXPECT_EQ(help.exitCode, 0);
    for (const char* shown : { "Usage: velmora_player measure", "--percent NUMBER=100", "--lead NUMBER=2", "--duration NUMBER=20" })
        EXPECT_TRUE(help.output.contains(shown)) << shown << "\n" << help.output;
    EXPECT_EQ(test::runTool({ VELMORA_HOST_PATH, "--help" }).exitCode, 0);
}

} // namespace
} // namespace velmora
