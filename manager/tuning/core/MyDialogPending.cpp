// Members of the tuning screen whose owners are not built yet. Each definition is
// empty, or in the least form its present callers need, and names what fills it;
// the owner moves it into its own file and deletes it here.

#include "MyDialog.h"

// The profile display fills this with the record of the profile it shows.
float *ShownProfileParameters()
{
    return nullptr;
}
