// A front end may use the platform, not the toolkit above it.
#include "platform/pc.h"
#include "screen/video.h"
