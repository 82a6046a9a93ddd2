# Thin wrapper: install what is missing, configure, build, then play, test or benchmark.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

BUILD_PKGS := g++ cmake ninja-build pkg-config libsdl2-dev libx11-dev libstb-dev fonts-dejavu-core \
  libgles-dev libegl1 libegl-mesa0 libgl1-mesa-dri
# The phone-browser build and its tests in a real browser (npm comes with Node or as its own
# package, see deps-web-test).
WEB_PKGS := cmake ninja-build libstb-dev fonts-dejavu-core fonttools emscripten chromium nodejs python3
# The asset generator's encoders: Ogg Vorbis for the sounds, zopfli for the pictures.
ASSET_PKGS := $(BUILD_PKGS) vorbis-tools zopfli
TEST_PKGS := $(BUILD_PKGS) libgtest-dev libgmock-dev xvfb $(WEB_PKGS)
BENCH_PKGS := $(BUILD_PKGS) libbenchmark-dev xvfb
# Where `make web-serve` listens; WEB_HOST=0.0.0.0 lets a phone on the same network in.
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080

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

.PHONY: play test soak bench assets web web-serve web-test web-audit deps-play deps-test \
	deps-bench deps-web deps-web-test deps-npm deps-assets format

play: deps-play
	cmake --preset release
	cmake --build --preset release --target tessit -j $(JOBS)
	./build/release/tessit

test: deps-test
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug
	@if command -v em++ >/dev/null 2>&1 && [ -x /usr/bin/chromium ]; then \
	  $(MAKE) --no-print-directory web-test; \
	else \
	  echo "Skipping the browser tests: they need em++ (emscripten) and /usr/bin/chromium."; \
	fi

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

# Remakes every generated asset (pictures, sounds, the page's icons) from tools/assetgen.
assets: deps-assets
	cmake --preset release -DTESSIT_TOOLS=ON
	cmake --build --preset release --target assetgen -j $(JOBS)
	./build/release/tools/assetgen/assetgen assets

# The self-contained page build/web/tessit.html and the installable page build/web/site/.
web: deps-web deps-npm
	cmake --preset web
	cmake --build --preset web -j $(JOBS)
	@echo "Built build/web/tessit.html ($$(du -k build/web/tessit.html | cut -f1) KB): open it from"
	@echo "the disk (file://$(CURDIR)/build/web/tessit.html). The installable page is build/web/site/:"
	@echo "run 'make web-serve'."

# Serves build/web/site only, each file's .br or .gz copy to browsers that take it.
web-serve: web
	@echo "Serving build/web/site on http://$(WEB_HOST):$(WEB_PORT)/ (Ctrl-C stops)."
	@if [ "$(WEB_HOST)" = "127.0.0.1" ]; then \
	  echo "For a phone on the same network: make web-serve WEB_HOST=0.0.0.0, then open"; \
	  echo "http://<this machine's address>:$(WEB_PORT)/ on the phone."; \
	fi
	python3 tools/site/serve.py --host $(WEB_HOST) --port $(WEB_PORT) build/web/site

# The page in Debian's Chromium, driven by Playwright in a phone-sized touch context: the
# single page from the disk, two tabs on one storage, what phones do to a page, then the
# installable page served on 127.0.0.1.
web-test: web deps-web-test
	node tests/web/phone.test.js build/web/tessit.html
	node tests/web/storage.test.js build/web/tessit.html
	node tests/web/phone-terms.test.js build/web/tessit.html
	node tests/web/site.test.js build/web

# Lighthouse's mobile audit (slow 4G, CPU four times slower) of the served page; slow, so it
# is not part of `make test`. Writes build/web/audit.json and prints the figures.
web-audit: web deps-web-test
	@if [ ! -f tools/audit/node_modules/lighthouse/package.json ]; then \
	  cd tools/audit && npm ci --no-audit --no-fund; \
	fi
	node tools/audit/audit.js build/web

deps-play:
	$(call install_missing,$(BUILD_PKGS))

deps-test:
	$(call install_missing,$(TEST_PKGS))

deps-bench:
	$(call install_missing,$(BENCH_PKGS))

deps-web:
	$(call install_missing,$(WEB_PKGS))

deps-assets:
	$(call install_missing,$(ASSET_PKGS))

# npm's build tools for the installable page (workbox-build), from tools/site's lock file.
deps-npm: deps-web
	@if ! command -v npm >/dev/null 2>&1; then \
	  SUDO=""; if [ "$$(id -u)" -ne 0 ]; then SUDO=sudo; fi; \
	  echo "Installing: npm"; \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends npm; \
	fi
	@if [ ! -f tools/site/node_modules/workbox-build/package.json ]; then \
	  cd tools/site && npm ci --no-audit --no-fund; \
	fi

# npm ships with some Node packages and is its own package in Debian's; playwright-core comes
# from the npm registry (it drives the installed Chromium and downloads no browser).
deps-web-test: deps-npm
	@if [ ! -f tests/web/node_modules/playwright-core/package.json ]; then \
	  cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund; \
	fi

format:
	find src tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i
