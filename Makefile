# The two commands players and developers need: `make play` and `make test`; the browser
# build is `make web` (into build/web/) and `make serve-web` (on 127.0.0.1).
PRESET ?= default
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)
ARGS   ?=
FUZZ_SECONDS ?= 60
SOAK_LEVELS ?= 300

.PHONY: play test bench fuzz soak build configure bootstrap clean web serve-web bench-web

bootstrap:
	@tools/bootstrap

configure: bootstrap
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@tools/play $(BUILD)/apps/marrowfen/marrowfen $(ARGS)

# The browser build's tests run too wherever bootstrap could install emscripten and Chromium.
test: build
	@if command -v em++ >/dev/null && command -v chromium >/dev/null; then $(MAKE) --no-print-directory web; fi
	@tools/run-tests $(BUILD) $(JOBS)

bench: build
	@tools/run-bench $(BUILD)

fuzz: bootstrap
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_all
	@tools/run-fuzz build/fuzz $(FUZZ_SECONDS)

web: bootstrap
	@cmake --preset web >/dev/null
	@cmake --build build/web-cmake -j $(JOBS)

serve-web: web
	@tools/serve-web $(ARGS)

bench-web: web build
	@tools/run-web-bench $(BUILD)
# The bot plays SOAK_LEVELS levels in a row under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer; every level's save and the memory curve are checked (tools/soak).
soak: bootstrap
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j $(JOBS) --target marrowfen
	@tools/soak build/asan/apps/marrowfen/marrowfen --levels $(SOAK_LEVELS) --work build/asan/soak

clean:
	rm -rf build
