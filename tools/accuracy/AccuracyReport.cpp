/*
 * Turns the outcomes of a study into the Markdown text of the accuracy report. The aggregate
 * figures come from summarise, called with the index of a setting and, where a table splits the
 * songs, a filter on the song's plan; the helpers lay the summaries out as table rows or work them
 * into sentences. accuracyReport joins the sections in reading order, and lengthCurves prepares
 * the plot's summaries from the same outcomes. The settings and each song's bySetting must be in
 * the same order, with the default first. Much of the prose is fixed text that doesn't follow the
 * data.
 */
#include "AccuracyReport.h"

#include <algorithm>
#include <cmath>

namespace velmora::accuracy
{
namespace
{
// Index of the default setting, both in the settings and in each song's bySetting. It holds only
// while studySettings() lists the default first.
constexpr std::size_t kDefault = 0;

juce::String db(double value)
{
    // A small negative value such as -0.004 rounds to "-0.00"; the next line drops the sign so
    // that the tables show a plain zero.
    const auto text = juce::String(value, 2);
    return text == "-0.00" ? "0.00" : text;
}

// Takes a fraction, not a percentage: 0.873 gives "87.3 %".
juce::String percent(double share) { return juce::String(share * 100.0, 1) + " %"; }

// Rounds to the nearest integer, for labels and cells where decimals would only distract.
juce::String whole(double value) { return juce::String(juce::roundToInt(value)); }

// Each failure code in quotes followed by its count, separated by commas, or "none" when nothing
// failed, so that the sentences around it still read well.
juce::String failureList(const ErrorSummary& s)
{
    juce::StringArray parts;
    for (const auto& [code, count] : s.failuresByCode)
        parts.add("\"" + code + "\" " + juce::String(count));
    return parts.isEmpty() ? "none" : parts.joinIntoString(", ");
}

// One table row of seven cells: the label, then the six columns of kSummaryHeader in the same
// order. A column added or moved here must change in kSummaryHeader and kSummaryRule too.
juce::String summaryRow(const juce::String& label, const ErrorSummary& s)
{
    return "| " + label + " | " + juce::String(s.songs) + " | " + juce::String(s.failed()) + " | " + db(s.medianDb()) + " | "
         + db(s.absolutePercentileDb(0.5)) + " | " + db(s.absolutePercentileDb(0.9)) + " | " + db(s.worstDb()) + " |\n";
}

// Starts at the second column: the caller first writes "| " and the name of the label column,
// which differs from table to table. The rule below therefore has seven cells, not six.
const juce::String kSummaryHeader = "| songs | failed | median error (dB) | median size (dB) | 90th percentile (dB) | worst (dB) |\n";
const juce::String kSummaryRule = "|---|---|---|---|---|---|---|\n";

// One row of a factor's table: the songs whose plan the filter accepts.
struct Bucket
{
    juce::String label;
    SongFilter accepts;
};

// One drawn property of the songs and the groups it is split into. The buckets defined below don't
// overlap, so a song is counted at most once per factor.
struct Factor
{
    juce::String name;
    std::vector<Bucket> buckets;
};

// Buckets from each edge to the next, the last one closed.
std::vector<Bucket> ranges(const juce::String& unit, std::vector<double> edges, std::function<double(const SongPlan&)> value)
{
    std::vector<Bucket> buckets;
    // Writing e + 1 < size instead of e < size - 1 keeps the unsigned arithmetic from wrapping
    // when there are no edges; fewer than two edges give no buckets.
    for (std::size_t e = 0; e + 1 < edges.size(); ++e)
    {
        const double from = edges[e], to = edges[e + 1];
        const bool last = e + 2 == edges.size();
        // With edges 0, 20, 40, 60, 80, a jitter of 20 belongs to "20 to 40" and not to "0 to 20",
        // while 80 still belongs to "60 to 80". The filter captures by copy because it outlives
        // this loop and the function's parameters. Labels are rounded but the comparison uses the
        // exact edges, so edges should be whole numbers.
        buckets.push_back({ whole(from) + " to " + whole(to) + unit,
                            [=](const SongPlan& p) { return value(p) >= from && (value(p) < to || (last && value(p) <= to)); } });
    }
    return buckets;
}

// The factors in the order of their tables. The voice pairs must stay first, because weaknesses
// takes them from the front.
std::vector<Factor> factors()
{
    std::vector<Bucket> voices;
    // Ordered pairs, since who sings whose part matters: three voices would give 3 x 2 = 6
    // buckets. Equal voices are left out, as the singer is given another voice than the
    // original's.
    for (int o = 0; o < kVoiceCount; ++o)
        for (int s = 0; s < kVoiceCount; ++s)
            if (o != s)
                voices.push_back({ juce::String(kVoices[o].name) + " sung by " + kVoices[s].name,
                                   [=](const SongPlan& p) { return p.originalVoice == o && p.singerVoice == s; } });
    // The skipped phrases are counted exactly up to 2 and then pooled. The noise is split at -60,
    // halfway between its two levels, which avoids comparing floating-point values for equality.
    return {
        { "voice pair (original, singer)", voices },
        { "timing jitter, largest per note", ranges(" ms", { 0, 20, 40, 60, 80 }, [](const SongPlan& p) { return p.jitterMs; }) },
        { "skipped phrases in the song",
          { { "none", [](const SongPlan& p) { return p.skippedPhrases() == 0; } },
            { "1", [](const SongPlan& p) { return p.skippedPhrases() == 1; } },
            { "2", [](const SongPlan& p) { return p.skippedPhrases() == 2; } },
            { "3 or more", [](const SongPlan& p) { return p.skippedPhrases() >= 3; } } } },
        { "notes a semitone off", ranges(" %", { 0, 5, 10, 15 }, [](const SongPlan& p) { return p.missedShare * 100.0; }) },
        { "reverb", { { "off", [](const SongPlan& p) { return ! p.reverb; } }, { "on", [](const SongPlan& p) { return p.reverb; } } } },
        { "room noise",
          { { "-70 dBFS", [](const SongPlan& p) { return p.noiseDbfs < -60.0; } }, { "-50 dBFS", [](const SongPlan& p) { return p.noiseDbfs > -60.0; } } } },
        { "latency", ranges(" ms", { 0, 100, 200, 300, 400 }, [](const SongPlan& p) { return p.latencyMs; }) },
        { "singer's level offset", ranges(" dB", { -12, -6, 0, 6, 12 }, [](const SongPlan& p) { return p.levelOffsetDb; }) },
    };
}

// One table per factor, at the default setting only. Each row summarises all outcomes afresh
// through its bucket's filter.
juce::String factorTables(const std::vector<SongOutcome>& outcomes)
{
    juce::String text;
    for (const auto& factor : factors())
    {
        text << "| " << factor.name << " " << kSummaryHeader << kSummaryRule;
        for (const auto& bucket : factor.buckets)
            text << summaryRow(bucket.label, summarise(outcomes, kDefault, bucket.accepts));
        // The blank line ends the Markdown table; without it the next factor's header would be
        // read as another row.
        text << "\n";
    }
    return text;
}

// The setting that most lowers the 90th percentile of the error without failing more often,
// in words; or that none clearly helps.
juce::String bestSetting(const std::vector<SongOutcome>& outcomes, const std::vector<StudySetting>& settings)
{
    const auto base = summarise(outcomes, kDefault);
    // Starting from the default means that it wins unless another setting is strictly better.
    std::size_t best = kDefault;
    for (std::size_t s = 1; s < settings.size(); ++s)
    {
        const auto candidate = summarise(outcomes, s);
        // Failures are compared with the default's, not with those of the best so far, while the
        // percentile must beat the best so far. On a tie the earlier setting stays. The failure
        // condition matters because failed songs are left out of the error figures: a setting
        // could otherwise look accurate just by failing on the hard songs.
        if (candidate.failed() <= base.failed() && candidate.absolutePercentileDb(0.9) < summarise(outcomes, best).absolutePercentileDb(0.9))
            best = s;
    }
    const auto chosen = summarise(outcomes, best);
    // Gains under 0.2 dB aren't reported as clear. A fall from 1.50 to 1.35 dB gives this
    // sentence; a fall from 1.50 to 1.20 dB gives the one below.
    if (best == kDefault || base.absolutePercentileDb(0.9) - chosen.absolutePercentileDb(0.9) < 0.2)
        return "No setting a singer controls makes the result clearly better than the default without failing more often.";
    return "The clearest gain without more failures comes from **" + settings[best].name + "**: the 90th percentile of the error falls from "
         + db(base.absolutePercentileDb(0.9)) + " to " + db(chosen.absolutePercentileDb(0.9)) + " dB, the median size from "
         + db(base.absolutePercentileDb(0.5)) + " to " + db(chosen.absolutePercentileDb(0.5)) + " dB, the worst from " + db(base.worstDb())
         + " to " + db(chosen.worstDb()) + " dB, and " + juce::String(chosen.failed()) + " measurements fail instead of "
         + juce::String(base.failed()) + ".";
}

// The songs that completed at the default setting, largest error first whatever its sign. The
// pointers refer into outcomes, which must outlive the result and must not be resized while it is
// in use.
std::vector<const SongOutcome*> worstFirst(const std::vector<SongOutcome>& outcomes)
{
    std::vector<const SongOutcome*> complete;
    // By reference, because the address of o is stored: a copy would be gone after each turn of
    // the loop.
    for (const auto& o : outcomes)
        if (o.bySetting[kDefault].complete)
            complete.push_back(&o);
    // An error of -3 dB comes before one of +2 dB. Songs with errors of equal size may come in any
    // order.
    std::sort(complete.begin(), complete.end(),
              [](auto* a, auto* b) { return std::abs(a->bySetting[kDefault].errorDb()) > std::abs(b->bySetting[kDefault].errorDb()); });
    return complete;
}

// Prose with figures filled in. The medians, counts and failure share are computed; the
// explanations are fixed sentences and need rereading when the songs, the settings or the method
// change.
juce::String weaknesses(const std::vector<SongOutcome>& outcomes, const std::vector<StudySetting>& settings)
{
    // Copied out of the temporary list that factors() returns, so the buckets stay valid after
    // this statement.
    const auto voicePairs = factors().front().buckets;
    std::vector<std::pair<double, juce::String>> pairMedians;
    for (const auto& pair : voicePairs)
        pairMedians.emplace_back(summarise(outcomes, kDefault, pair.accepts).medianDb(), pair.label);
    // Sorts by signed median, then by label. Of -0.8, 0.1 and 0.6 dB the front is -0.8 and the
    // back 0.6, so the sentence below gives the whole span of the bias, not the smallest and
    // largest size.
    std::sort(pairMedians.begin(), pairMedians.end());

    // For offsets from -12 dB up, these are the same songs as in the "-12 to -6 dB" row of the
    // factor table: exactly -6 is not quiet.
    const auto isQuiet = [](const SongPlan& p) { return p.levelOffsetDb < -6.0; };
    const auto quiet = summarise(outcomes, kDefault, isQuiet);
    const auto worst = worstFirst(outcomes);
    // Looks at ten songs at most; the minimum keeps the end of the range inside the list when
    // fewer completed.
    const auto quietAmongWorst = std::count_if(worst.begin(), worst.begin() + std::min<std::ptrdiff_t>(10, static_cast<std::ptrdiff_t>(worst.size())),
                                               [&](auto* o) { return isQuiet(o->plan); });
    // The result is dereferenced below, so settings must not be empty. Among equally short
    // settings the first is taken.
    const auto shortest = std::min_element(settings.begin(), settings.end(), [](auto& a, auto& b) { return a.durationSeconds < b.durationSeconds; });
    // The distance from begin() is the setting's index, which also selects the matching entry of
    // bySetting. With studySettings() it is 4, the 10 s measurement.
    const auto atShortest = summarise(outcomes, static_cast<std::size_t>(shortest - settings.begin()));

    juce::String text;
    text << "## Where the method is weak\n\n"
         << "- **Another timbre.** The voice pair moves the median error from " << db(pairMedians.front().first) << " dB ("
         << pairMedians.front().second << ") to " << db(pairMedians.back().first) << " dB (" << pairMedians.back().second
         << "), more than any other factor. The plug-in takes the median difference of 100 ms RMS levels in voiced windows; the "
            "truth compares the energy over whole notes. Voices that place their energy differently within a note (attack, "
            "release, vibrato) differ between the two although both are \"the level\", so a singer whose voice is unlike the "
            "original's meets a bias of this size, and no setting removes it.\n"
         << "- **Quiet singers over reverb and noise.** Singers 6 to 12 dB below the original err by a median of " << db(quiet.medianDb())
         << " dB, the largest bias of any offset, and are " << quietAmongWorst << " of the ten worst songs: the reverb's tail and the room "
            "noise fill the voiced windows, so the bus reads louder than the dry voice and the accompaniment is set too loud.\n"
         << "- **Short measurements.** At " << whole(shortest->durationSeconds) << " s, " << percent(atShortest.failed() / static_cast<double>(atShortest.songs))
         << " of the measurements fail (" << failureList(atShortest) << "): after rests and skipped phrases too few paired voiced "
            "windows remain.\n"
         << "- **What the study leaves out.** The voices are sampled vowels: no consonants or lyrics, the same vibrato in every "
            "note, no change of timbre with loudness. The separated vocal is clean, without the accompaniment's bleed and the "
            "artefacts of a real separation. The bus is mono, without the compressor and equaliser of a real vocal chain. The truth "
            "is an RMS level, not a loudness weighted as ears hear it. And every song comes from one generator, so the songs "
            "resemble one another more than real ones do.\n\n";
    return text;
}

// The count songs with the largest errors at the default setting, or fewer if not enough
// completed. Failed songs don't appear, as they have no error to rank by. The seed in the first
// column is enough to make the same song again.
juce::String worstSongs(const std::vector<SongOutcome>& outcomes, int count)
{
    const auto complete = worstFirst(outcomes);
    juce::String text = "| seed | original | singer | offset (dB) | latency (ms) | jitter (ms) | skipped | reverb | noise (dBFS) | "
                        "right gain (dB) | recommended (dB) | error (dB) |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (int i = 0; i < std::min<int>(count, static_cast<int>(complete.size())); ++i)
    {
        const auto& p = complete[static_cast<std::size_t>(i)]->plan;
        const auto& r = complete[static_cast<std::size_t>(i)]->bySetting[kDefault];
        // The twelve cells follow the order of the header above; the last three are the right
        // gain, the recommended one and their difference.
        text << "| " << juce::String(static_cast<juce::int64>(p.seed)) << " | " << kVoices[p.originalVoice].name << " | "
             << kVoices[p.singerVoice].name << " | " << juce::String(p.levelOffsetDb, 1) << " | " << whole(p.latencyMs) << " | "
             << whole(p.jitterMs) << " | " << p.skippedPhrases() << " of " << p.phraseCount << " | " << (p.reverb ? "on" : "off")
             << " | " << whole(p.noiseDbfs) << " | " << db(r.trueDb) << " | " << db(r.recommendedDb) << " | " << db(r.errorDb())
             << " |\n";
    }
    return text;
}
} // namespace

std::vector<LabelledSummary> lengthCurves(const std::vector<SongOutcome>& outcomes, const std::vector<StudySetting>& settings)
{
    std::vector<std::pair<double, std::size_t>> lengths;
    // Keeps the settings that differ from the default in length alone. Exact comparison works
    // because studySettings() copies one and the same gate value into all of them.
    for (std::size_t s = 0; s < settings.size(); ++s)
        if (settings[s].gateDb == settings[kDefault].gateDb)
            lengths.emplace_back(settings[s].durationSeconds, s);
    // The settings list the default's 20 s first; sorting puts the curves in order of length: 10,
    // 20, 30 and 60 s. The index travels with the length so that the right outcomes are still
    // found.
    std::sort(lengths.begin(), lengths.end());
    std::vector<LabelledSummary> curves;
    for (const auto& [seconds, s] : lengths)
        curves.push_back({ "measured " + whole(seconds) + " s", summarise(outcomes, s) });
    return curves;
}

// Builds the whole document in memory and writes nothing. plotFileName goes into the image link
// unchanged, so it must be relative to the report's folder.
juce::String accuracyReport(const std::vector<SongOutcome>& outcomes, const std::vector<StudySetting>& settings, std::uint64_t firstSeed,
                            const juce::String& plotFileName)
{
    const auto all = summarise(outcomes, kDefault);
    juce::String doc;
    // The last seed is firstSeed + songs - 1: 300 songs from seed 1 end at 300. The error figures
    // are computed, but the gate of -45 dBFS and the 20 s are written out in the text and must be
    // kept in step with studySettings().
    doc << "# How right the recommendation is for a singer\n\n"
        << "Generated by `./scripts/accuracy.sh` from " << all.songs << " songs, seeds " << juce::String(static_cast<juce::int64>(firstSeed))
        << " to " << juce::String(static_cast<juce::int64>(firstSeed) + all.songs - 1) << ". Nothing here is tuned by hand: "
        << "every song is drawn from its seed, and the plug-in's method is the one players rely on.\n\n"
        << "## The answer\n\n"
        << "At the default settings (voice gate -45 dBFS, a 20 s measurement), the recommended effective gain misses the right one by "
        << "**" << db(all.absolutePercentileDb(0.5)) << " dB** in the median song; **90 % of the measurements are within "
        << db(all.absolutePercentileDb(0.9)) << " dB**, and the worst is off by **" << db(all.worstDb()) << " dB**. "
        << percent(all.shareWithin(1.0)) << " are within 1 dB and " << percent(all.shareWithin(2.0)) << " within 2 dB. "
        << "The median signed error, " << db(all.medianDb()) << " dB, is the method's bias (positive: it sets the accompaniment "
        << "louder than it should). **" << all.failed() << " of " << all.songs << " measurements (" << percent(all.failed() / static_cast<double>(all.songs))
        << ") fail**, with the codes: " << failureList(all) << ".\n\n"
        << "![The error at the default settings, and the share of measurements within each error by measurement length](" << plotFileName
        << ")\n\n";

    // Fixed text: song length, voices, drawn ranges and noise levels are repeated here in words,
    // so a change to the way songs are made or measured must be carried over by hand.
    doc << "## How the songs are made\n\n"
        << "Everything comes from Debian's packages; no audio is stored. For each seed, a melody of sung phrases (4 to 9 notes on a "
           "major scale, 76 to 120 beats per minute, rests of 1 to 3 beats) fills 65 s. FluidSynth renders it dry with a sampled "
           "General MIDI voice of `fluid-soundfont-gm` (\"Choir Aahs\", \"Voice Oohs\" or \"Synth Voice\") as the separated original "
           "vocal, its notes at -30 dBFS RMS. The singer sings it with another of the three voices, brought to the same level over "
           "its own notes and then:\n\n"
        << "- at a level offset drawn from -12 to +12 dB, each phrase a further -4 to +4 dB louder or softer;\n"
        << "- each note early or late by up to the song's jitter (drawn from 0 to 80 ms), some notes (0 to 15 %) a semitone off;\n"
        << "- each phrase skipped with a chance of one in five; a breath (band-limited noise, 20 dB below the voice) before each phrase sung;\n"
        << "- late by the host's latency (0 to 400 ms), through JUCE's reverb (a medium room, half damped; its wet part 17 dB below the dry voice in RMS) "
           "in half of the songs, over pink room noise at -70 or -50 dBFS.\n\n"
        << "## The truth\n\n"
        << "The right effective gain is the one that makes the singer's voiced level equal to the original's over the notes both "
           "sang within the measured stretch. It is read from the clean, dry stems (the singer before breaths, latency, reverb and "
           "noise) at the notes' known times: the RMS level over the singer's notes minus the RMS level over the original's, note on "
           "to note off. It shares no code with the plug-in.\n\n"
        << "## The method\n\n"
        << "Each song is measured offline by the plug-in's own code, as `velmora_player analyze` does: the level analyzer over the "
           "vocal bus, the reference levels as the player streams them, the request handler and the link worker's turns every "
           "10 ms, the alignment search and the recommendation. The measurement starts 2 s into the song, with the player's "
           "quadratic curve at 100 % and a path calibration of 0 dB. The error is the recommended effective gain in dB minus the "
           "right one.\n\n";

    // Explains how to read the tables before they come, above all that a failure counts in its own
    // column and not as a large error.
    doc << "## What hurts\n\n"
        << "The default settings, split by each drawn factor in turn (the other factors vary within each row). \"median error\" is "
           "signed; the sizes are of |error|. Every median and percentile is interpolated between the sorted values, as the "
           "measurement computes its own (`measurement/Percentile.h`); the worst is the largest. Failed measurements are counted "
           "apart and left out of the error figures.\n\n"
        << factorTables(outcomes);

    doc << "## Settings a singer controls\n\n"
        << "The same songs measured again with the voice gate or the measurement length moved alone.\n\n"
        << "| setting " << kSummaryHeader << kSummaryRule;
    // One row per setting, the default included, so that the others can be compared with it in the
    // same table.
    for (std::size_t s = 0; s < settings.size(); ++s)
    {
        const auto summary = summarise(outcomes, s);
        doc << summaryRow(settings[s].name, summary);
    }
    doc << "\n" << bestSetting(outcomes, settings) << " Failures by setting: ";
    // The codes are listed in a sentence after the table, whose rows have room only for the number
    // of failures.
    juce::StringArray failures;
    for (std::size_t s = 0; s < settings.size(); ++s)
        failures.add(settings[s].name + ": " + failureList(summarise(outcomes, s)));
    doc << failures.joinIntoString("; ") << ".\n\n";

    doc << weaknesses(outcomes, settings) << "## The ten worst songs at the default settings\n\n" << worstSongs(outcomes, 10) << "\n";
    return doc;
}

} // namespace velmora::accuracy
