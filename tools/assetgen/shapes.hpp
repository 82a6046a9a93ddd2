// Bold symbols used on the tile faces (and a few reused by the UI icons).
// Each symbol fits the unit box [-1, 1]^2 in y-up shape space.
#pragma once

#include "geom.hpp"

namespace ag {

enum class Symbol {
  Circle,
  Square,
  Triangle,
  Diamond,
  Star,
  Heart,
  Snowflake,
  Plus,
  Moon,
  Ring,
  Arrow,
  Bolt,
  Drop,
  Flower,
  Leaf,
  House,
  Bell,
  Note,
  Sun,
  Key,
  Cross,
  Club,
  Crown,
  Cloud,
  Tree,
  Umbrella,
  Mushroom,
  Fish,
  Cup,
  Flag,
  Hourglass,
  Bone,
  Shield,
  Eye,
  Apple,
  Gear,
  Padlock,
  Butterfly,
  Cherry,
  Rocket,
};

// The symbol's outline, inner marks cut out as holes so that the shape alone
// (without its colour) tells it apart.
Sdf symbol_shape(Symbol s);

// Pieces shared with the icon set.
Sdf heart_shape();
Sdf house_shape();
Sdf note_shape();

}  // namespace ag
