#include "PageState.h"

namespace web {

PageState& pageState()
{
    // Made on first use, whichever file of the interface comes first.
    static PageState state;
    return state;
}

}  // namespace web
