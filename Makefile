# The two commands of the README, and a few conveniences around the CMake presets.
# JOBS: parallel build jobs (default: every core); `make test JOBS=4` on a shared machine.
JOBS ?= $(shell nproc)
PRESET ?= default
DEMO_DATA ?= build/demo-data
# The demo quits when its last step ends; the frame cap only guards against a step that hangs.
DEMO_FRAMES ?= 7200

# Seconds each fuzz target runs: `make fuzz` for a longer look, CI for a short one.
FUZZ_SECONDS ?= 60
# The suites that run work on threads, checked by ThreadSanitizer.
TSAN_SUITES ?= engine core res net native lua hotfix scene boot login

# What the demo runs: the game player, the demo player beside it and the packer. The tests and
# benchmarks come with `make test`.
DEMO_TARGETS = pmodule pmodule-demo pmpack

.PHONY: test demo demo-build demo-catalog api-docs deps configure build asan tsan fuzz fuzz-build bench clean \
        format format-check

test: build
	ctest --preset $(PRESET) -j $(JOBS)

demo: demo-build
	./build/$(PRESET)/app/player/pmodule --demo --content content/demo --data $(DEMO_DATA) --frames $(DEMO_FRAMES)

demo-build: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target $(DEMO_TARGETS)

# Repacks the demo's catalog (committed; a test checks that it matches its sources).
demo-catalog: demo-build
	./build/$(PRESET)/app/packer/pmpack content/demo/catalog-src/pack.json content/demo/catalog

# Writes docs/lua-api.md and docs/lua-types/ from the type registry (a test checks them).
api-docs: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target pmapidoc
	./build/$(PRESET)/app/apidoc/pmapidoc docs

deps:
	@bash scripts/setup-deps.sh

configure: deps
	@if [ ! -f build/$(PRESET)/build.ninja ]; then cmake --preset $(PRESET); fi

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

asan:
	$(MAKE) test PRESET=asan

# Only the suites it runs are built; each suite's tests run side by side, one process per test.
tsan: deps
	@if [ ! -f build/tsan/build.ninja ]; then cmake --preset tsan; fi
	cmake --build --preset tsan -j $(JOBS) --target $(addprefix test_,$(TSAN_SUITES))
	@for s in $(TSAN_SUITES); do echo "== tsan: test_$$s"; \
	  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp \
	    ctest --test-dir build/tsan/tests/$$s -j $(JOBS) --output-on-failure --timeout 600 || exit 1; done

# The fuzz targets live in the sanitizer build (clang): `make asan` builds them with the tests.
fuzz-build: deps
	@if [ ! -f build/asan/build.ninja ]; then cmake --preset asan; fi
	cmake --build --preset asan -j $(JOBS) --target fuzz_all

fuzz: fuzz-build
	bash scripts/run-fuzz.sh $(FUZZ_SECONDS)

bench: build
	@for b in build/$(PRESET)/bench/bench_*; do echo "== $$b"; $$b; done

SOURCES = find src app tests bench \( -name '*.h' -o -name '*.cpp' \)

format:
	@$(SOURCES) | xargs clang-format -i

format-check:
	@$(SOURCES) | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
