/*
 * Pairs each side with the text name it is registered under.
 */
#include "game/core/Side.h"

#include "engine/assets/Reflect.h"

QUIVER_ENUM(Models::Side, "Models.Side", {"Neutral", Models::Side::Neutral}, {"Blue", Models::Side::Blue},
            {"Red", Models::Side::Red});
