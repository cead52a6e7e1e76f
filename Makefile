# The two commands of the README, and a few conveniences around the CMake presets.
JOBS ?= $(shell nproc)
PRESET ?= default
DEMO_DATA ?= build/demo-data
# The demo quits when its last step ends; the frame cap only guards against a step that hangs.
DEMO_FRAMES ?= 7200

.PHONY: test demo demo-catalog deps configure build asan bench clean format format-check

test: build
	ctest --preset $(PRESET) -j $(JOBS)

demo: build
	./build/$(PRESET)/app/player/pmodule --demo --content content/demo --data $(DEMO_DATA) --frames $(DEMO_FRAMES)

# Repacks the demo's catalog (committed; a test checks that it matches its sources).
demo-catalog: build
	./build/$(PRESET)/app/packer/pmpack content/demo/catalog-src/pack.json content/demo/catalog

deps:
	@bash scripts/setup-deps.sh

configure: deps
	@if [ ! -f build/$(PRESET)/build.ninja ]; then cmake --preset $(PRESET); fi

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

asan:
	$(MAKE) test PRESET=asan

bench: build
	@for b in build/$(PRESET)/bench/bench_*; do echo "== $$b"; $$b; done

SOURCES = find src app tests bench \( -name '*.h' -o -name '*.cpp' \)

format:
	@$(SOURCES) | xargs clang-format -i

format-check:
	@$(SOURCES) | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
