/* The boundary between a host application and the plug-in library.
 *
 * Everything that crosses it is a plain C type, so that any host that fills these tables can
 * load the library: the 3-D application's SDK layer, the orvane command, a test. The host calls
 * the library's one export, c4d_main; the plug-in answers through the host table it receives at
 * start and hands the host one shader class table per registered shader.
 *
 * Both tables begin with a version and their size: a reader rejects a version it does not know
 * and never reads past the size that the writer stated. */
#ifndef ORVANE_HOST_HOST_ABI_H
#define ORVANE_HOST_HOST_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ORVANE_ABI_VERSION 1

/* The actions of c4d_main(action, p1, p2, p3). */
enum {
  /* p1: const OrvaneHostTable*. Returns nonzero when the plug-in started. */
  ORVANE_ACTION_START = 1,
  /* p1: the message id, as intptr_t; p2: the message's data. Returns the plug-in's answer. */
  ORVANE_ACTION_MESSAGE = 2,
  /* No arguments. Returns 1. */
  ORVANE_ACTION_END = 3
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

/* Parameter kinds for get_parameter / set_parameter. */
enum { ORVANE_PARAM_TEXT = 1, ORVANE_PARAM_FILENAME = 2 };

typedef struct OrvaneShaderClass {
  uint32_t version; /* ORVANE_ABI_VERSION */
  uint32_t size;    /* sizeof(OrvaneShaderClass) */
  int32_t pluginId;
  const char* name;        /* display name */
  const char* description; /* description resource name */

  /* A new node of this class; null when memory ran out. */
  OrvaneNode* (*alloc)(const struct OrvaneShaderClass* shaderClass);
  void (*free)(OrvaneNode* node);
  int32_t (*init)(OrvaneNode* node);
  int32_t (*message)(OrvaneNode* node, int32_t type, void* data);
  int32_t (*getRenderInfo)(OrvaneNode* node);
  int32_t (*initRender)(OrvaneNode* node); /* 0 is success */
  void (*freeRender)(OrvaneNode* node);
  /* Safe to call from several threads at once between initRender and freeRender. */
  void (*output)(OrvaneNode* node, OrvaneSample* sample, double rgb[3]);

  /* The node's parameter container. The text returned by getParameter stays valid until that
   * parameter is next written or the node is freed; an unset parameter reads as "". */
  void (*setParameter)(OrvaneNode* node, int32_t id, int32_t kind, const char* text);
  const char* (*getParameter)(OrvaneNode* node, int32_t id);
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
   * valid until the next call. */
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
