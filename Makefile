# The two commands players and developers need: `make play` and `make test`.
PRESET ?= default
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)
ARGS   ?=
FUZZ_SECONDS ?= 60

.PHONY: play test bench fuzz build configure bootstrap clean

bootstrap:
	@tools/bootstrap

configure: bootstrap
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@tools/play $(BUILD)/apps/marrowfen/marrowfen $(ARGS)

test: build
	@tools/run-tests $(BUILD) $(JOBS)

bench: build
	@tools/run-bench $(BUILD)

fuzz: bootstrap
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_all
	@tools/run-fuzz build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
