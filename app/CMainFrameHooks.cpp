// Operations of the main frame whose parts are not built yet. Each does
// nothing (and succeeds where its caller goes on) until its part replaces it:
// the part then deletes the function here and defines it in its own file.
#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "model/ChannelModel.h"
#include "platform/Numbers.h"
