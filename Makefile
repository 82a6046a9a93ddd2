# Thin wrapper: install what is missing, configure, build, then play, test or benchmark.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

BUILD_PKGS := g++ cmake ninja-build pkg-config libsdl2-dev libstb-dev fonts-dejavu-core \
  libgles-dev libegl1 libegl-mesa0 libgl1-mesa-dri
TEST_PKGS := $(BUILD_PKGS) libgtest-dev libgmock-dev
BENCH_PKGS := $(BUILD_PKGS) libbenchmark-dev xvfb

# Installs the Debian packages of $(1) that are missing (sudo when not root); without apt it
# names them and stops.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if ! command -v apt-get >/dev/null 2>&1; then \
	    echo "Tessit needs these Debian packages (or your system's equivalents):$$missing"; exit 1; \
	  fi; \
	  SUDO=""; if [ "$$(id -u)" -ne 0 ]; then SUDO=sudo; fi; \
	  echo "Installing:$$missing"; \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

.PHONY: play test soak bench deps-play deps-test deps-bench format

play: deps-play
	cmake --preset release
	cmake --build --preset release --target tessit -j $(JOBS)
	./build/release/tessit

test: deps-test
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

# A million frames of random input over the whole game under the sanitizers (several minutes).
soak: deps-test
	cmake --preset debug
	cmake --build --preset debug --target tessit_soak -j $(JOBS)
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./build/debug/tests/tessit_soak $(SOAK_ARGS)

bench: deps-bench
	cmake --preset release
	cmake --build --preset release --target tessit_bench tessit -j $(JOBS)
	./build/release/bench/tessit_bench
	bench/idle_cpu.sh build/release/tessit

deps-play:
	$(call install_missing,$(BUILD_PKGS))

deps-test:
	$(call install_missing,$(TEST_PKGS))

deps-bench:
	$(call install_missing,$(BENCH_PKGS))

format:
	find src tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i
