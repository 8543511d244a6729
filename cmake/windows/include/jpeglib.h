// JUCE includes <jpeglib.h> inside a namespace of its own and then uses that namespace's
// `boolean`. On Windows, libjpeg's jconfig.h leaves `boolean` to <rpcndr.h>, which JUCE has
// already read outside the namespace; the same type is declared here inside it.
#pragma GCC system_header
typedef unsigned char boolean;
#include_next <jpeglib.h>
