/*
 * Holds the shared screen state, starting at Home with input closed, and turns states into text.
 */
#include "screens/MainState.h"

MainState::State MainState::state = MainState::State::Home;
bool MainState::allowButton = false;

const char* MainState::Name(State s) {
  switch (s) {
    case State::Home:
      return "Home";
    case State::Ingame:
      return "Ingame";
    case State::GameOver:
      return "GameOver";
    case State::Select:
      return "Select";
    case State::Waiting:
      return "Waiting";
  }
  // Reached only by a value outside the enum.
  return "Home";
}
