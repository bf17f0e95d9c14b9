// The program's name, version and signature, in one place.
#ifndef VERSION_H
#define VERSION_H

#define PELMORA_SIGNATURE "application/x-vnd.Vorlund-Pelmora"
#define PELMORA_VERSION "2.0"
#define PELMORA_TITLE "Pelmora v" PELMORA_VERSION
#define PELMORA_SETTINGS_FILE "Pelmora_data"

#endif
