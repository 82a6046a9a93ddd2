#pragma once
// The global screen state and the input gate of the board and the in-game buttons.
class MainState {
 public:
  enum class State { Home = 0, Ingame = 1, GameOver = 2, Select = 3, Waiting = 4 };
  static State state;
  static bool allowButton;
  static void SetState(State newState) { state = newState; }
  static State GetState() { return state; }
  static const char* Name(State s);
};
