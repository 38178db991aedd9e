/* The boundary between a host application and the plug-in library.
 *
 * Everything that crosses it is a plain C type, so that any host that fills these tables can
 * load the library: the 3-D application's SDK layer, the orvane command, a test. The host calls
 * the library's one export, c4d_main; the plug-in answers through the host table it receives
 * first and hands the host one shader class table per registered shader.
 *
 * A host's calls, in order: ORVANE_ACTION_INIT_HOST with its table, the message
 * ORVANE_MSG_INIT_RESOURCES (the plug-in reads its resources), ORVANE_ACTION_START (the plug-in
 * registers its shaders), any further messages and node calls, then ORVANE_ACTION_END after the
 * host freed every node. After the end the class tables are gone and the host's table is no
 * longer used; a host may start again from ORVANE_ACTION_INIT_HOST.
 *
 * Both tables begin with a version and their size: a reader rejects a version it does not know
 * and never reads past the size that the writer stated. */
#ifndef ORVANE_HOST_ABI_H
#define ORVANE_HOST_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ORVANE_ABI_VERSION 2

/* The actions of c4d_main(action, p1, p2, p3). */
enum {
  /* No arguments; the host table must be installed. Returns nonzero when the plug-in started. */
  ORVANE_ACTION_START = 1,
  /* p1: the message id, as intptr_t; p2: the message's data. Returns the plug-in's answer. */
  ORVANE_ACTION_MESSAGE = 2,
  /* No arguments. Ends the plug-in and releases its class tables and resources. Returns 1. */
  ORVANE_ACTION_END = 3,
  /* p1: const OrvaneHostTable*, which must stay valid until the end. Returns nonzero when the
   * table was accepted: a known version, large enough, and no other host's table installed
   * (the library serves one host at a time, until ORVANE_ACTION_END). */
  ORVANE_ACTION_INIT_HOST = 4
};

/* Host message ids sent through ORVANE_ACTION_MESSAGE. */
enum { ORVANE_MSG_PLUGINS_LOADED = 0, ORVANE_MSG_INIT_RESOURCES = 1 };

/* Node message types that a host sends to a shader node. */
enum {
  ORVANE_MSG_UPDATE = 5,
  ORVANE_MSG_CHANGE = 7,
  ORVANE_MSG_DESCRIPTION_COMMAND = 18,
  ORVANE_MSG_DESCRIPTION_POSTSETPARAMETER = 19,
  ORVANE_MSG_GETALLASSETS = 112004
};

typedef struct OrvaneNode OrvaneNode; /* a shader node, owned by the plug-in */

typedef struct OrvaneDescId {
  int32_t id;
} OrvaneDescId;

/* Data of ORVANE_MSG_DESCRIPTION_COMMAND: the button that was pressed. */
typedef struct OrvaneDescriptionCommand {
  OrvaneDescId id;
} OrvaneDescriptionCommand;

/* Data of ORVANE_MSG_DESCRIPTION_POSTSETPARAMETER: the parameter that was just set. */
typedef struct OrvaneDescriptionPostSet {
  const OrvaneDescId* descId;
} OrvaneDescriptionPostSet;

/* One sample: the texture position in, written back by the shader. */
typedef struct OrvaneSample {
  double p[3];
} OrvaneSample;

/* Parameter kinds: of the parameters a class declares, and for setParameter. */
enum { ORVANE_PARAM_TEXT = 1, ORVANE_PARAM_FILENAME = 2, ORVANE_PARAM_BUTTON = 3 };

/* One parameter that a shader class declares in its description. */
typedef struct OrvaneParameter {
  int32_t id;
  int32_t kind;      /* ORVANE_PARAM_* */
  const char* name;  /* the id's symbolic name, such as ORVANE_FILENAME */
  const char* label; /* the text the panel shows beside it; may be "" */
} OrvaneParameter;

typedef struct OrvaneShaderClass {
  uint32_t version; /* ORVANE_ABI_VERSION */
  uint32_t size;    /* sizeof(OrvaneShaderClass) */
  int32_t pluginId;
  const char* name;        /* display name */
  const char* description; /* description resource name */

  /* A render of a node is initRender, then output for every sample, then freeRender; output
   * may run on any number of threads at once. Renders of one node may overlap, each from its own
   * initRender to its own freeRender, and messages, renders and parameter calls may come from
   * any thread at any time, also from inside a call that the plug-in made to the host (a console
   * line, an event, the dialog). Each sample shades what the initRender of its own render, or of
   * a newer render of the node, read; a message never changes it. A render's freeRender comes after
   * its output calls have returned, and free after every other call on the node. */

  /* A new node of this class; null when memory ran out. */
  OrvaneNode* (*alloc)(const struct OrvaneShaderClass* shaderClass);
  void (*free)(OrvaneNode* node);
  int32_t (*init)(OrvaneNode* node);
  int32_t (*message)(OrvaneNode* node, int32_t type, void* data);
  int32_t (*getRenderInfo)(OrvaneNode* node);
  int32_t (*initRender)(OrvaneNode* node); /* 0 is success */
  void (*freeRender)(OrvaneNode* node);
  void (*output)(OrvaneNode* node, OrvaneSample* sample, double rgb[3]);

  /* The node's parameter container. getParameter copies the text of parameter id into buffer,
   * cut to size - 1 characters and zero-terminated (nothing when size is 0), and returns the
   * text's whole length; an unset parameter reads as "". */
  void (*setParameter)(OrvaneNode* node, int32_t id, int32_t kind, const char* text);
  int32_t (*getParameter)(OrvaneNode* node, int32_t id, char* buffer, int32_t size);

  /* The parameters of the class's description, in the description's order. */
  int32_t parameterCount;
  const OrvaneParameter* parameters;
} OrvaneShaderClass;

typedef struct OrvaneHostTable {
  uint32_t version; /* ORVANE_ABI_VERSION */
  uint32_t size;    /* sizeof(OrvaneHostTable) */
  void* host;       /* handed back in every call */

  /* The folder that holds the plug-in library (its res/ folder lies beside the library). */
  const char* pluginDirectory;

  void (*print)(void* host, const char* line);
  /* Nonzero when the shader was registered; the class table stays valid until the end. */
  int32_t (*registerShader)(void* host, const OrvaneShaderClass* shaderClass);
  /* The active document's directory, "" when there is none. */
  const char* (*documentPath)(void* host);
  /* The directory dialog: the chosen directory, or null when the user cancelled. The text stays
   * valid until the next call from the same thread. */
  const char* (*selectDirectory)(void* host, const char* title);
  void (*eventAdd)(void* host, int32_t flags);
  /* Lists fileName as an asset of owner in the host's asset list (the data of
   * ORVANE_MSG_GETALLASSETS). */
  void (*addAsset)(void* host, void* assetList, const char* fileName, OrvaneNode* owner);
} OrvaneHostTable;

typedef int32_t (*OrvaneEntry)(int32_t action, void* p1, void* p2, void* p3);

#ifdef __cplusplus
}
#endif

#endif
