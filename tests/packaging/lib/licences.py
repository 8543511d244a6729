"""Checks the release's licences against what its binaries really contain.

    licences.py SOURCE "NAME=KIND:BINARY:SYMBOLS"...

Run from the project's root, after scripts/setup.sh and scripts/setup-windows.sh. SOURCE is the
release's source archive unpacked: its packaging/THIRD-PARTY-NOTICES.txt and
packaging/debian/copyright are checked, and copyright's patterns are matched against its files.
Each NAME is a binary as the notices head its list; KIND is linux, windows or setup; BINARY is
the file as shipped, SYMBOLS its debug file from the symbols archive (none for setup).

What each binary contains is read from the binary: the symbols it defines (which component
defines each: a C++ namespace, or a member of a static library the link could use) and, for the
setup program, its strings. Then, for every component found:
  - the notices list it under the binary's heading, with its version (read from the binary's
    strings where it states one) and its licences, and list nothing else there;
  - the notices hold the whole text of each of its licences, word for word as the component's
    own files on this machine have it (Debian's copyright files, JUCE's and the image libraries'
    sources);
  - for the Linux binaries, which the Debian packages ship: when the source archive carries the
    component, the Files paragraph of debian/copyright that covers its files names its licences,
    and copyright holds each of their whole texts.
Every pattern of debian/copyright must match a file of the source archive, and every symbol must
belong to a known component: code from anywhere else fails the check until it is named here.
Prints what it found; exits 1 when anything is wrong.
"""
import collections
import fnmatch
import glob
import os
import re
import subprocess
import sys

SHARE = "/usr/share"
JUCE = f"{SHARE}/juce/modules"
VST3 = f"{JUCE}/juce_audio_processors/format_types/VST3_SDK"
MINGW = f"{SHARE}/doc/mingw-w64-common/copyright"
NSIS = f"{SHARE}/doc/nsis/copyright"
CLI11 = f"{SHARE}/doc/libcli11-dev/copyright"


def image_library(name):
    """The unpacked source the image library was built from (scripts/lib/image-libraries.sh)."""
    found = glob.glob(f"build-linux-deps/src/{name}-*/")
    if len(found) != 1:
        sys.exit(f"error: no single source of {name} in build-linux-deps/src; run scripts/setup.sh")
    return found[0]


# ----------------------------------------------------------------------------------------------
# Licence texts, as the files that carry them on this machine have them.

def text_of(path, first=None, last=None):
    """The lines of a file from the first matching `first` to the next matching `last` (regular
    expressions, both lines included), or the whole file."""
    lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
    if first is None:
        return "\n".join(lines)
    start = next(i for i, line in enumerate(lines) if re.search(first, line))
    end = next(i for i in range(start, len(lines)) if re.search(last, lines[i]))
    return "\n".join(lines[start:end + 1])


def dep5_paragraphs(path):
    paragraphs, fields, key = [], {}, None
    for line in open(path, encoding="utf-8").read().splitlines() + [""]:
        if not line.strip():
            if fields:
                paragraphs.append(fields)
            fields, key = {}, None
        elif line[0] in " \t" and key:
            fields[key] += "\n" + line
        else:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return paragraphs


def dep5_licence(path, name):
    """The text of licence `name` in a DEP-5 file (a standalone License paragraph, or the text
    of a Files paragraph's License field)."""
    for fields in dep5_paragraphs(path):
        first, _, rest = fields.get("License", "").partition("\n")
        if first.strip() == name and rest.strip():
            return rest
    raise LookupError(f"{path} holds no text of the licence {name}")


def dep5_holders(path, pattern):
    """The Copyright field of the Files paragraph whose first pattern is `pattern`."""
    for fields in dep5_paragraphs(path):
        if fields.get("Files", "").split()[:1] == [pattern]:
            return "Copyright: " + fields["Copyright"]
    raise LookupError(f"{path} has no Files paragraph for {pattern}")


def mingw(holders, licence):
    return lambda: dep5_holders(MINGW, holders) + "\n" + dep5_licence(MINGW, licence)


# Each licence by the name the notices give it, and its whole text.
LICENCES = {
    "GPL-3.0": lambda: text_of(f"{SHARE}/common-licenses/GPL-3"),
    "GPL-3.0-or-later": lambda: text_of(f"{SHARE}/common-licenses/GPL-3"),
    "JUCE's ISC licence": lambda: text_of(f"{JUCE}/juce_core/juce_core.h", r"This file is part of the JUCE library", r"DISCLAIMED\."),
    "JUCE's GPL-3.0 licence": lambda: text_of(f"{JUCE}/juce_gui_basics/juce_gui_basics.h", r"This file is part of the JUCE library",
                                              r"DISCLAIMED\."),
    "the VST3 SDK's licence": lambda: text_of(f"{VST3}/LICENSE.txt"),
    "BSD-3-Clause (Steinberg)": lambda: text_of(f"{VST3}/base/LICENSE.txt"),
    "public domain (PreSonus)": lambda: text_of(f"{JUCE}/juce_audio_processors/format_types/pslextensions/ipslcontextinfo.h",
                                                r"PreSonus Plug-In Extensions$", r"PreSonus is not affiliated"),
    "libpng-2.0": lambda: text_of(f"{image_library('libpng1.6')}/LICENSE"),
    "libjpeg-turbo's licences": lambda: text_of(f"{image_library('libjpeg-turbo')}/LICENSE.md"),
    "IJG": lambda: text_of(f"{image_library('libjpeg-turbo')}/README.ijg", r"^LEGAL ISSUES$", r"assumed by the product vendor\.$"),
    "Zlib (libjpeg-turbo)": lambda: text_of(f"{image_library('libjpeg-turbo')}/simd/nasm/jsimdext.inc", r"Copyright 2009 Pierre Ossman",
                                            r"This notice may not be removed"),
    "BSD-3-Clause (CLI11)": lambda: dep5_holders(CLI11, "*") + "\n" + dep5_licence(CLI11, "BSD-3-clause"),
    "the GCC Runtime Library Exception 3.1": lambda: text_of(f"{SHARE}/doc/gcc-12-base/copyright", r"^GCC RUNTIME LIBRARY EXCEPTION$",
                                                             r"requirements of the license of GCC\."),
    "LGPL-2.1": lambda: text_of(f"{SHARE}/common-licenses/LGPL-2.1"),
    "Zlib": lambda: text_of("/usr/x86_64-w64-mingw32/include/zlib.h", r"Copyright \(C\) 1995", r"madler@alumni"),
    "ZPL-2.1": mingw("*", "ZPL-2.1"),
    "public domain (mingw-w64)": lambda: dep5_licence(MINGW, "public-domain"),
    "Lucent": mingw("mingw-w64-crt/gdtoa/*", "Lucent"),
    "David M. Gay's licence": mingw("mingw-w64-crt/gdtoa/qnan.c", "David-Gay"),
    "Keith Marshall's licence": mingw("mingw-w64-crt/misc/basename.c", "Keith-Marshall"),
    "Sun's licence": mingw("mingw-w64-crt/math/s_erf.c", "Permissive-Sun"),
    "MIT (winpthreads)": mingw("mingw-w64-libraries/winpthreads/*", "expat"),
    "BSD-3-Clause (Lockless)": mingw("mingw-w64-libraries/winpthreads/include/pthread.h", "BSD-3-clause-Lockless"),
    "Zlib (NSIS)": lambda: dep5_holders(NSIS, "*") + "\n" + dep5_licence(NSIS, "Zlib"),
    "CPL-1.0 with the LZMA exception": lambda: dep5_holders(NSIS, "Source/7zip/*") + "\n" + dep5_licence(NSIS, "lzma-cpl-exception"),
}
# What debian/copyright calls the licences of code the Debian packages ship, and the text each
# must hold: the GPL's by reference to Debian's copy, as Debian's own packages do.
GPL_REFERENCE = lambda: "/usr/share/common-licenses/GPL-3"
DEP5_TEXTS = {
    "GPL-3+": GPL_REFERENCE, "GPL-3": GPL_REFERENCE,
    "ISC-JUCE": LICENCES["JUCE's ISC licence"], "GPL-3-JUCE": LICENCES["JUCE's GPL-3.0 licence"],
    "GPL-3-VST3-SDK": LICENCES["the VST3 SDK's licence"], "BSD-3-clause-Steinberg": LICENCES["BSD-3-Clause (Steinberg)"],
    "public-domain-PreSonus": LICENCES["public domain (PreSonus)"], "libpng-2.0": LICENCES["libpng-2.0"],
    "libjpeg-turbo": LICENCES["libjpeg-turbo's licences"], "IJG": LICENCES["IJG"], "Zlib-libjpeg-turbo": LICENCES["Zlib (libjpeg-turbo)"],
    "BSD-3-clause-CLI11": lambda: dep5_licence(CLI11, "BSD-3-clause"),  # its holders are in the Files paragraph
}


def words(text):
    """The words of a text, whatever its layout: comment leaders, DEP-5's indentation and its
    "." for an empty line, and line breaks do not count."""
    lines = (re.sub(r"^\s*((//|/\*+|\*+/|\*|;)\s*)*", "", line) for line in text.splitlines())
    return " ".join(w for line in lines if line.strip() != "." for w in line.split())


# ----------------------------------------------------------------------------------------------
# The components: the name the notices list, the licences, where the source archive carries the
# code (a file of it, for debian/copyright), and how a binary's strings state its version.

Component = collections.namedtuple("Component", "licences dep5 source version", defaults=(None, None, None))
ISC_MODULES = ("juce_core", "juce_events", "juce_audio_basics", "juce_audio_devices")
SDK = "third-party/juce/modules/juce_audio_processors/format_types"
COMPONENTS = {
    "Velmora": Component(["GPL-3.0-or-later"], "GPL-3+", "plugin/BalanceProcessor.cpp"),
    **{f"JUCE {module}": (Component(["JUCE's ISC licence"], "ISC-JUCE", f"third-party/juce/modules/{module}/{module}.h")
                          if module in ISC_MODULES else
                          Component(["JUCE's GPL-3.0 licence", "GPL-3.0"], "GPL-3-JUCE", f"third-party/juce/modules/{module}/{module}.h"))
       for module in sorted(os.listdir(JUCE))},
    "VST3 SDK pluginterfaces": Component(["the VST3 SDK's licence", "GPL-3.0"], "GPL-3-VST3-SDK",
                                         f"{SDK}/VST3_SDK/pluginterfaces/base/funknown.cpp"),
    "VST3 SDK base": Component(["BSD-3-Clause (Steinberg)"], "BSD-3-clause-Steinberg", f"{SDK}/VST3_SDK/base/source/fobject.cpp"),
    "VST3 SDK public.sdk": Component(["BSD-3-Clause (Steinberg)"], "BSD-3-clause-Steinberg", f"{SDK}/VST3_SDK/public.sdk/source/vst/vstbus.cpp"),
    "PreSonus plug-in extensions": Component(["public domain (PreSonus)"], "public-domain-PreSonus", f"{SDK}/pslextensions/ipslcontextinfo.h"),
    "libpng": Component(["libpng-2.0"], "libpng-2.0", "third-party/debian-sources/libpng1.6_*.orig.tar.gz", r"libpng version (\d[\w.]*)"),
    "libjpeg-turbo": Component(["libjpeg-turbo's licences", "IJG", "Zlib (libjpeg-turbo)"], "libjpeg-turbo and IJG and Zlib-libjpeg-turbo",
                               "third-party/debian-sources/libjpeg-turbo_*.orig.tar.gz", r"libjpeg-turbo version (\d[\w.]*)"),
    "CLI11": Component(["BSD-3-Clause (CLI11)"], "BSD-3-clause-CLI11", "third-party/CLI11/CLI/CLI.hpp"),
    "GCC runtime libraries": Component(["GPL-3.0", "the GCC Runtime Library Exception 3.1"]),
    "GNU C Library start-up files": Component(["LGPL-2.1"]),
    "zlib": Component(["Zlib"], version=r"inflate (\d[\w.]*) Copyright"),
    "mingw-w64 runtime": Component(["ZPL-2.1", "public domain (mingw-w64)"]),
    "mingw-w64 gdtoa": Component(["Lucent", "David M. Gay's licence"]),
    "mingw-w64 printf": Component(["Keith Marshall's licence"]),
    "mingw-w64 math from Sun": Component(["Sun's licence"]),
    "mingw-w64 winpthreads": Component(["MIT (winpthreads)", "BSD-3-Clause (Lockless)"]),
    "NSIS": Component(["Zlib (NSIS)", "CPL-1.0 with the LZMA exception"]),
}

# A JUCE module is in a binary when it defines a class of that module.
JUCE_MODULE_MARKERS = {
    "juce_analytics": "Analytics", "juce_audio_basics": "AudioChannelSet", "juce_audio_devices": "AudioDeviceManager",
    "juce_audio_formats": "AudioFormatManager", "juce_audio_plugin_client": "JuceVST3Component",
    "juce_audio_processors": "AudioProcessor", "juce_audio_utils": "AudioThumbnail", "juce_box2d": "Box2DRenderer",
    "juce_core": "String", "juce_cryptography": "RSAKey", "juce_data_structures": "ValueTree", "juce_dsp": "dsp::FFT",
    "juce_events": "MessageManager", "juce_graphics": "Graphics", "juce_gui_basics": "Component",
    "juce_gui_extra": "CodeDocument", "juce_opengl": "OpenGLContext", "juce_osc": "OSCSender",
    "juce_product_unlocking": "OnlineUnlockStatus", "juce_video": "CameraDevice",
}
VST3_MARKERS = {
    "VST3 SDK pluginterfaces": r"^Steinberg::(FUID|FUnknownPrivate)::",
    "VST3 SDK base": r"^Steinberg::(FObject|UpdateHandler|Buffer)::",
    "VST3 SDK public.sdk": r"^Steinberg::(MemoryStream|CPluginView|Vst::(ComponentBase|Bus|BusList|Parameter|HostAttributeList|PlugInterfaceSupport))::",
}

# Where C++ code comes from, by its namespace.
NAMESPACES = {
    "velmora": "Velmora", "juce": "JUCE", "GetPluginFactory": "JUCE", "Steinberg": "VST3 SDK",
    # file-static functions of the VST3 SDK's base/source/fstring.cpp
    "converter": "VST3 SDK base", "converterFacet": "VST3 SDK base",
    "Presonus": "PreSonus plug-in extensions", "CLI": "CLI11",
    "main": "Velmora",  # a tool's main function, for its local classes
    "std": "GCC runtime libraries", "__gnu_cxx": "GCC runtime libraries", "__cxxabiv1": "GCC runtime libraries",
}
# C++ names outside any namespace, by what they start with.
GLOBAL_NAMES = [
    (r"^__mingw_uuidof_s<", "mingw-w64 runtime"),  # the GUIDs of COM interfaces, a template of _mingw.h
    (r"^I[A-Z]\w*$", "mingw-w64 runtime"),  # typeinfo of Windows' COM interfaces, which its headers declare
    (r"^sscanf\(", "mingw-w64 runtime"),  # stdio.h's inline overload for C++
    (r"^(AmIBeingDebugged|isSmtgUnitTesting|setSmtgUnitTesting)\(\)", "VST3 SDK base"),  # base/source/fdebug.cpp
    (r"^createPluginFilter\(\)$", "Velmora"),  # the plug-in's entry point for JUCE
    (r"^\(anonymous namespace\)::(kIdentifier|kCurve)\b", "Velmora"),  # tools/player/PlayerMain.cpp's option checks
]
# C functions JUCE and the VST3 SDK export from the module, and a program's entry point.
OWN_C_SYMBOLS = {"GetPluginFactory": "JUCE", "errorTrapHandler": "JUCE", "ModuleEntry": "JUCE", "ModuleExit": "JUCE", "InitDll": "JUCE",
                 "ExitDll": "JUCE", "main": "Velmora", "DllMain": "JUCE"}
# What the linker itself defines, the exception tables' references, and the copies of the C
# library's variables a program holds.
LINKER_SYMBOLS = re.compile(r"^(\.weak\..*|__rt_psrelocs_.*|DW\.ref\..*|.*@GLIBC_[\d.]+|_init|_fini|_DYNAMIC|_GLOBAL_OFFSET_TABLE_|__GNU_EH_FRAME_HDR|__TMC_END__|__bss_start|_edata|_end|"
                            r"__dso_handle|_IO_stdin_used|__data_start|data_start|__(?!imp_).*__|\.refptr\..*|_tls_.*|__ImageBase|"
                            r"_head_.*|.*_iname|__imp_.*|__native_.*|__xl_.*|__xi_.*|__xc_.*|__xd_.*|__dyn_tls_.*)$")

# The static libraries a link may take code from, and the component each (or its member) is.
GDTOA = {"arithchk", "dmisc", "dtoa", "g__fmt", "g_dfmt", "g_ffmt", "g_xfmt", "gdtoa", "gethex", "gmisc", "hd_init",
         "hexnan", "misc", "qnan", "smisc", "strtodg", "strtodnrp", "strtof", "strtopx", "sum", "ulp"}
PFORMAT = {f"mingw_{name}" for name in ("pformat", "fprintf", "printf", "snprintf", "sprintf", "vfprintf", "vprintf",
                                         "vsnprintf", "vsprintf")}
SUN_MATH = {"s_erf", "sf_erf", "e_fmod", "e_fmodf", "e_pow", "e_powf", "e_remainder", "e_remainderf"}


def mingwex_member(member):
    name = re.sub(r"^lib(32|64)_libmingwex_a-|\.o$", "", member)
    return ("mingw-w64 gdtoa" if name in GDTOA else "mingw-w64 printf" if name in PFORMAT
            else "mingw-w64 math from Sun" if name in SUN_MATH else "mingw-w64 runtime")


def linux_libraries():
    gcc = os.path.dirname(run(["gcc", "-print-libgcc-file-name"]).strip())
    multiarch = "/usr/lib/x86_64-linux-gnu"
    return ([(f, "GCC runtime libraries") for f in glob.glob(f"{gcc}/crt*.o") + [f"{gcc}/libgcc.a", f"{gcc}/libgcc_eh.a"]]
            + [(f"{multiarch}/{f}", "GNU C Library start-up files") for f in ("crt1.o", "Scrt1.o", "crti.o", "crtn.o", "libc_nonshared.a")]
            + [("build-linux-deps/lib/libpng16.a", "libpng"), ("build-linux-deps/lib/libjpeg.a", "libjpeg-turbo")])


def windows_libraries():
    gcc = os.path.dirname(run(["x86_64-w64-mingw32-gcc-posix", "-print-libgcc-file-name"]).strip())
    lib = "/usr/x86_64-w64-mingw32/lib"
    return ([(f, "GCC runtime libraries") for f in glob.glob(f"{gcc}/crt*.o") + [f"{gcc}/{a}" for a in ("libgcc.a", "libgcc_eh.a", "libstdc++.a", "libsupc++.a")]]
            + [(f, "mingw-w64 runtime") for f in glob.glob(f"{lib}/*.o") + [f"{lib}/{a}" for a in ("libmingw32.a", "libmsvcrt.a", "libmoldname.a", "libuuid.a")]]
            + [(f"{lib}/libmingwex.a", mingwex_member), (f"{lib}/libwinpthread.a", "mingw-w64 winpthreads"), (f"{lib}/libz.a", "zlib")]
            + [("build-windows-deps/lib/libpng16.a", "libpng"), ("build-windows-deps/lib/libjpeg.a", "libjpeg-turbo")])


# ----------------------------------------------------------------------------------------------
# Reading binaries.

def run(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def defined_symbols(path, nm, demangle):
    """(member, type, name) of each symbol `path` defines, in the file's own order."""
    output = run([nm, "-A", "-p", "--defined-only"] + (["-C"] if demangle else []) + [path])
    for line in output.splitlines():
        match = re.match(r"^(.*?):(?:\s*[0-9a-f]*)?\s+([A-Za-z])\s+(.*)$", line)
        if match:
            yield match.groups()


def owners(libraries, nm):
    """Which component defines each symbol name, from the static libraries' members."""
    owner = {}
    for path, component in libraries:
        if os.path.exists(path):
            for member, _, name in defined_symbols(path, nm, False):
                owner.setdefault(name, component(member.rsplit(":", 1)[-1]) if callable(component) else component)
    return owner


ENTITY = re.compile(r"^(?:(?:typeinfo name for|typeinfo for|vtable for|VTT for|guard variable for|construction vtable for \S+-in-|"
                    r"non-virtual thunk to|virtual thunk to|covariant return thunk to|transaction clone for|"
                    r"TLS init function for|TLS wrapper function for|reference temporary #\d+ for) )+")


def owner_by_name(demangled):
    """The component a C++ name belongs to, by its namespace (the first one it names: a return
    type may come first, "unsigned int juce::f<...>()") or as GLOBAL_NAMES places it; None for a
    C name; "?" and the namespace for a C++ name of an unknown namespace."""
    name = ENTITY.sub("", demangled)
    for pattern, component in GLOBAL_NAMES:
        if re.match(pattern, name):
            return component
    mangled = re.match(r"^_ZN[KVr]*(\d+)", name)  # too long for the demangler
    if mangled:
        namespace = name[mangled.end():mangled.end() + int(mangled.group(1))]
    else:
        match = re.search(r"([A-Za-z_]\w*)(?:\(\))?::", name)
        if not match:
            return None
        namespace = match.group(1)
    return NAMESPACES.get(namespace, "?")


def components_of(kind, binary, symbols, owner, nm):
    """The components in a binary, and the symbols that belong to none."""
    found, unknown = set(), []
    if kind == "setup":
        strings = run(["strings", "-a", binary])
        return ({"NSIS"} if "Nullsoft.NSIS.exehead" in strings else set()), [], strings
    raw = list(defined_symbols(symbols, nm, False))
    demangled = list(defined_symbols(symbols, nm, True))
    names = {name for _, _, name in raw}
    for (_, kind_letter, name), (_, _, pretty) in zip(raw, demangled):
        by_name = owner_by_name(pretty) if pretty != name or name.startswith("_Z") else None
        if name in owner:
            found.add(owner[name])
        elif by_name not in (None, "?"):
            found.add(by_name)
        elif name in OWN_C_SYMBOLS:
            found.add(OWN_C_SYMBOLS[name])
        elif LINKER_SYMBOLS.match(name) or f"__imp_{name}" in names:
            continue  # the linker's own, or a jump to a DLL's function
        elif by_name == "?" or kind_letter.isupper():
            unknown.append(pretty)
    pretty_names = [pretty for _, _, pretty in demangled]
    if "JUCE" in found:
        found.discard("JUCE")
        for module, marker in JUCE_MODULE_MARKERS.items():
            if any(p.startswith(f"juce::{marker}::") for p in pretty_names):
                found.add(f"JUCE {module}")
    if "VST3 SDK" in found:
        found.discard("VST3 SDK")
        found |= {part for part, marker in VST3_MARKERS.items() if any(re.match(marker, p) for p in pretty_names)}
    return found, unknown, run(["strings", "-a", binary])


# ----------------------------------------------------------------------------------------------
# Reading the notices and debian/copyright.

def notices_lists(notices):
    """The notices' list for each binary, between the headings WHAT EACH BINARY CONTAINS and THE
    LICENCES: {heading: {component: (version, [licence, ...])}}."""
    lists, current = {}, None
    section = notices.partition("\nWHAT EACH BINARY CONTAINS\n")[2].partition("\nTHE LICENCES\n")[0]
    for line in section.splitlines():
        if current is not None and line.startswith("  - "):
            item, _, licences = line[4:].partition(": ")
            name = next((n for n in sorted(COMPONENTS, key=len, reverse=True) if item == n or item.startswith(n + " ")), item)
            current[name] = (item[len(name):].strip() or None, [l.strip() for l in licences.split(";")])
        elif line.endswith(":") and not line.startswith(" "):
            current = lists.setdefault(line[:-1], {})
        else:
            current = None
    return lists


def copyright_governing(paragraphs, path):
    """The Files paragraph of debian/copyright that covers a path: the last that matches."""
    governing = None
    for fields in paragraphs:
        if any(fnmatch.fnmatchcase(path, pattern) for pattern in fields.get("Files", "").split()):
            governing = fields
    return governing


def check_binary(name, kind, binary, symbols, owner, listed):
    """The components of one binary, and what is wrong with their list in the notices."""
    nm = "x86_64-w64-mingw32-nm" if kind == "windows" else "nm"
    found, unknown, strings = components_of(kind, binary, symbols, owner, nm)
    print(f"{name}: {', '.join(sorted(found))}")
    problems = [f"{name}: {c} is in no table of this check" for c in sorted(found - COMPONENTS.keys())]
    found &= COMPONENTS.keys()
    if unknown:
        problems.append(f"{name}: {len(unknown)} symbols of no known component, such as: " + "; ".join(unknown[:10]))
    if listed is None:
        return found, problems + [f"the notices have no list headed '{name}:'"]
    problems += [f"{name} contains {c}, which the notices do not list for it" for c in sorted(found - set(listed))]
    problems += [f"the notices list {c} for {name}, which does not contain it" for c in sorted(set(listed) - found)]
    for component in sorted(found & set(listed)):
        known = COMPONENTS[component]
        version, licences = listed[component]
        if known.version:
            stated = next((m.group(1) for line in strings.splitlines() if (m := re.search(known.version, line))), None)
            if version != stated:
                problems.append(f"the notices give {component} {version} for {name}; the binary says {stated}")
        if licences != known.licences:
            problems.append(f"the notices give {component} in {name} the licences '{'; '.join(licences)}', "
                            f"not '{'; '.join(known.licences)}'")
    return found, problems


def check_notices(source, notices, licences):
    """The notices hold the whole text of every licence named (the GPL's in the file LICENSE)."""
    problems = []
    notice_words = words(notices)
    for licence in sorted(licences):
        if licence.startswith("GPL-3.0"):
            if words(open(f"{source}/LICENSE", encoding="utf-8").read()) != words(LICENCES[licence]()):
                problems.append("LICENSE is not the whole text of the GPL version 3")
            if "the file LICENSE" not in notices:
                problems.append("the notices do not point to the GPL's text in the file LICENSE")
        elif words(LICENCES[licence]()) not in notice_words:
            problems.append(f"the notices lack the whole text of {licence}")
    return problems


def check_copyright(copyright_path, source_files, components):
    """debian/copyright covers the files of each component with its licence, holds each
    licence's whole text, and has no pattern that matches nothing."""
    problems = []
    paragraphs = dep5_paragraphs(copyright_path)
    for component in sorted(components):
        known = COMPONENTS[component]
        if not known.source:
            continue
        files = [f for f in source_files if fnmatch.fnmatchcase(f, known.source)]
        if not files:
            problems.append(f"the source archive lacks {known.source}, the source of {component}")
            continue
        governing = copyright_governing(paragraphs, files[0])
        stated = governing["License"].split("\n")[0].strip() if governing else None
        if stated != known.dep5:
            problems.append(f"debian/copyright gives {files[0]} ({component}) the licence {stated}, not {known.dep5}")
        for dep5 in known.dep5.split(" and "):
            try:
                text = dep5_licence(copyright_path, dep5)
            except LookupError:
                problems.append(f"debian/copyright has no text for {dep5} ({component})")
                continue
            if words(DEP5_TEXTS[dep5]()) not in words(text):
                problems.append(f"debian/copyright lacks the whole text of {dep5}")
    for fields in paragraphs:
        for pattern in fields.get("Files", "").split():
            if not any(fnmatch.fnmatchcase(f, pattern) for f in source_files):
                problems.append(f"debian/copyright's pattern {pattern} matches no file of the source archive")
    return problems


def main():
    source, binaries = sys.argv[1], sys.argv[2:]
    notices = open(f"{source}/packaging/THIRD-PARTY-NOTICES.txt", encoding="utf-8").read()
    lists = notices_lists(notices)
    owner = {"linux": owners(linux_libraries(), "nm"), "windows": owners(windows_libraries(), "x86_64-w64-mingw32-nm"), "setup": {}}
    problems, licences, shipped_in_debs = [], set(), set()
    for argument in binaries:
        name, _, rest = argument.partition("=")
        kind, binary, symbols = (rest.split(":") + [""])[:3]
        found, found_problems = check_binary(name, kind, binary, symbols, owner[kind], lists.get(name))
        problems += found_problems
        licences |= {licence for component in found for licence in COMPONENTS[component].licences}
        if kind == "linux":
            shipped_in_debs |= found
    source_files = sorted(os.path.relpath(os.path.join(root, name), source) for root, _, names in os.walk(source) for name in names)
    problems += check_notices(source, notices, licences)
    problems += check_copyright(f"{source}/packaging/debian/copyright", source_files, shipped_in_debs)
    for problem in problems:
        print(f"error: {problem}", file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
