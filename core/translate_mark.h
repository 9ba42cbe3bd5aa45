#pragma once

// Marks a word of core that the desktop program shows translated (a state, a kind), for
// lupdate, which reads it as QT_TRANSLATE_NOOP(context, text); it stays the English literal,
// which the command-line tool and the files keep. framework/translate.h defines the same.
#ifndef QX_TRANSLATE_NOOP
#define QX_TRANSLATE_NOOP(context, text) text
#endif
