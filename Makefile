# A thin front for CMake. Each flavour has its own tree under build/.

PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
GENERATOR := $(if $(shell command -v ninja),-G Ninja)

FLAGS_release := -DCMAKE_BUILD_TYPE=Release
FLAGS_debug := -DCMAKE_BUILD_TYPE=Debug
FLAGS_sanitize := -DCMAKE_BUILD_TYPE=Debug -DKORVALITH_SANITIZE=ON

# $(call configure,flavour,further flags)
configure = cmake -S . -B build/$1 $(if $(wildcard build/$1/CMakeCache.txt),,$(GENERATOR)) $(FLAGS_$1) $2 --log-level=WARNING

.PHONY: all run install uninstall test test-release test-debug test-sanitize bench lint format packages clean

all:
	@tools/install-packages.sh --check
	$(call configure,release)
	cmake --build build/release -j $(JOBS) --target program

run: all
	build/release/bin/korvalith

install: all
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

uninstall:
	rm -rf "$(DESTDIR)$(PREFIX)/bin/korvalith" "$(DESTDIR)$(PREFIX)/lib/korvalith"

test: test-release test-sanitize

test-release test-debug test-sanitize: test-%: packages
	$(call configure,$*,-DKORVALITH_TESTS=ON)
	cmake --build build/$* -j $(JOBS)
	ctest --test-dir build/$* -j $(JOBS) --output-on-failure --progress

# `make bench CASES="copy find"` runs only the cases with one of those words in their names.
bench: packages
	$(call configure,release,-DKORVALITH_TESTS=ON)
	cmake --build build/release -j $(JOBS) --target korvalith_bench
	build/release/bench/korvalith_bench $(CASES)

lint: packages
	tools/lint.sh

format:
	git ls-files -co --exclude-standard '*.cpp' '*.h' | xargs -P $(JOBS) -n 50 clang-format -i

packages:
	@tools/install-packages.sh

clean:
	rm -rf build
