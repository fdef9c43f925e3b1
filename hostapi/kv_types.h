/* Basic types shared by the host and the plug-in: error codes, handles,
 * points, rectangles and matrices. C-compatible, fixed-width, no exceptions.
 *
 * The call contract
 * -----------------
 * A module holds the suites only while it handles a message: it acquires
 * them through the basic suite of the message record and releases them
 * before it returns. The comment of every operation starts with a tag that
 * says when it may be called:
 *
 *   [any message]    while the module handles any message, its dialogs'
 *                    init and notify procedures included.
 *   [start-up]       meant for the "SP Interface" / "Startup" message. The
 *                    host serves it in any message; what it makes (tools,
 *                    icons) lasts until the module's "Shutdown".
 *   [drag message]   has its effect only in an "AI Mouse Drag" message;
 *                    the comment says what it does elsewhere.
 *   [dialog open]    between the start of Modal and its return, that is in
 *                    the dialog's init procedure and its items' notify
 *                    procedures, on objects (dialog, item, list, entry,
 *                    notifier) of a dialog open now. An object of a dialog
 *                    that is closed, or a handle of no dialog, is a misuse:
 *                    the call changes nothing, answers as the comment says
 *                    for "no object" (null, 0, false), and the host adds
 *                    the misuse to its list of host errors (GetItem and
 *                    GetUserData, which look a dialog up, only answer
 *                    null).
 *
 * After the tag the comment lists the codes the operation returns besides
 * kvNoErr. Every operation that returns a KvError may besides return:
 *   - kvOutOfMemoryErr when the host runs out of memory serving it;
 *   - kvBadParameterErr when the host fails inside (the message then fails
 *     on the host's side once it returns), or when no host serves the suite
 *     any more;
 *   - the code of a fault, a failure planned by a test host for the call.
 *     An operation that returns no code fails under a fault as it would for
 *     "no object": it changes nothing and answers null, 0 or false, as its
 *     comment says. */
#ifndef KAVRO_HOSTAPI_KV_TYPES_H
#define KAVRO_HOSTAPI_KV_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every function pointer of a suite uses the C calling convention of the
 * platform, so a module built by one compiler works with a host built by
 * another. */
#if defined(_WIN32) && !defined(_WIN64)
#define KV_CALL __cdecl
#else
#define KV_CALL
#endif

/* Marks the module's entry point as its one exported symbol. */
#if defined(_WIN32)
#define KV_EXPORT __declspec(dllexport)
#else
#define KV_EXPORT __attribute__((visibility("default")))
#endif

/* Declares an integer constant of the seam: a typed constant in C++; an
 * enumerator in C, where only enumerators and macros are integer constant
 * expressions (for switch cases and static initialisers). */
#ifdef __cplusplus
#define KV_CONSTANT(type, name, value) constexpr type name = (value)
#else
#define KV_CONSTANT(type, name, value) enum { name = (value) }
#endif

/* Declares a string constant of the seam, NUL-terminated. In C++ it can be
 * read at compile time; in C an unused one is not warned about, since it is
 * declared in a header. */
#ifdef __cplusplus
#define KV_STRING_CONSTANT(name, text) constexpr char name[] = text
#else
#define KV_STRING_CONSTANT(name, text) static const char name[] = text
#endif

/* A host error code: 0 for success. Codes of four characters hold the first
 * character in the most significant byte. */
typedef int32_t KvError;

#define KV_FOUR_CHAR(a, b, c, d)                                               \
  ((KvError)(((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) | \
             ((uint32_t)(uint8_t)(c) << 8) | (uint32_t)(uint8_t)(d)))

KV_CONSTANT(KvError, kvNoErr, 0);
/* The options dialog was cancelled; never shown to the user. */
KV_CONSTANT(KvError, kvCancelledErr, KV_FOUR_CHAR('S', 'T', 'O', 'P'));
/* Returned to the host without being reported. */
KV_CONSTANT(KvError, kvSilentErr, KV_FOUR_CHAR('S', '!', 'F', 'd'));
/* A tool icon cannot be loaded. */
KV_CONSTANT(KvError, kvIconErr, KV_FOUR_CHAR('!', 'i', 'c', 'o'));
/* Not enough memory. */
KV_CONSTANT(KvError, kvOutOfMemoryErr, -108);
/* A parameter the host cannot use: a null handle, an unknown object, an
 * index out of range. */
KV_CONSTANT(KvError, kvBadParameterErr, KV_FOUR_CHAR('P', 'A', 'R', 'M'));
/* A placement whose art would reach past the range of document coordinates
 * (half the largest float on either axis). */
KV_CONSTANT(KvError, kvOutOfRangeErr, KV_FOUR_CHAR('R', 'N', 'G', 'E'));
/* The current layer is locked or hidden: no art can be made there. */
KV_CONSTANT(KvError, kvLayerLockedErr, KV_FOUR_CHAR('S', 'E', 'G', 'M'));
/* The suite asked for is unknown, or not at that version. */
KV_CONSTANT(KvError, kvSuiteNotFoundErr, KV_FOUR_CHAR('S', '!', 'N', 'F'));
/* A suite released that was not held. */
KV_CONSTANT(KvError, kvSuiteNotHeldErr, KV_FOUR_CHAR('S', '!', 'N', 'H'));
/* The operation is not served by this host yet. */
KV_CONSTANT(KvError, kvUnsupportedErr, KV_FOUR_CHAR('U', 'N', 'S', 'P'));

/* Booleans across the seam are 32-bit: 0 is false, anything else true. */
typedef int32_t KvBool;

/* Opaque handles of host objects. The plug-in never looks inside them. */
typedef struct KvPluginOpaque *KvPluginRef;
typedef struct KvAccessOpaque *KvAccessRef;
typedef struct KvDocumentOpaque *KvDocumentHandle;
typedef struct KvSymbolOpaque *KvSymbolHandle;
typedef struct KvArtOpaque *KvArtHandle;
typedef struct KvLayerOpaque *KvLayerHandle;
typedef struct KvTrackerOpaque *KvTrackerHandle;
typedef struct KvDialogOpaque *KvDialogHandle;
typedef struct KvItemOpaque *KvItemHandle;
typedef struct KvListOpaque *KvListHandle;
typedef struct KvEntryOpaque *KvEntryHandle;
typedef struct KvNotifierOpaque *KvNotifierHandle;

/* Tool handles and icon references are 32-bit numbers on every target, so
 * that the plug-in can keep them in its fixed-layout settings block. */
typedef uint32_t KvToolHandle;
typedef uint32_t KvIconRef;

/* A point in document coordinates, y up. */
typedef struct KvPoint {
  float x;
  float y;
} KvPoint;

/* A rectangle in document coordinates: top is above bottom (top >= bottom). */
typedef struct KvRect {
  float left;
  float top;
  float right;
  float bottom;
} KvRect;

/* An affine matrix [a b c d tx ty]: (x, y) maps to
 * (a*x + c*y + tx, b*x + d*y + ty), as SVG's matrix(). */
typedef struct KvMatrix {
  float a;
  float b;
  float c;
  float d;
  float tx;
  float ty;
} KvMatrix;

/* Paint-order codes: where new art goes in the current layer. */
KV_CONSTANT(int16_t, kvPlaceAboveAll, 5);
KV_CONSTANT(int16_t, kvPlaceBelowAll, 6);

#ifdef __cplusplus
}
#endif

#endif
