#pragma once
// FModuleRunMemory: what a module remembers for the rest of the run. Modules are made and
// destroyed per visit, so a module that must recall an earlier visit keeps a subclass of this
// with the application object, one per module id; the application only holds it and never
// looks inside.

class FModuleRunMemory {
public:
    FModuleRunMemory() = default;
    virtual ~FModuleRunMemory() = default;
    FModuleRunMemory(const FModuleRunMemory &) = delete;
    FModuleRunMemory &operator=(const FModuleRunMemory &) = delete;
};
