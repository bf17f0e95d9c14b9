// The system beep. Never blocks.
#ifndef _BEEP_H
#define _BEEP_H

#include <SupportDefs.h>

status_t beep();

#endif
