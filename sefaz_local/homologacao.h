#pragma once
// The answers of the homologation environment for the local stand-in: notes of the test
// environment authorised (synchronous batches of one note, or by receipt), their protocols found
// again by key as they were given, events registered on authorised notes (a cancellation marks the
// note), numbers voided; anything of the production environment refused (252), and justifications
// or corrections outside the schema's bounds refused (215). Each request is logged on standard
// output, one line.
#include <memory>

namespace zeltest {

class SefazStub;

// Scripts every service of the stand-in with these answers, for as long as the stand-in lives.
class RespostasHomologacao {
public:
    explicit RespostasHomologacao(SefazStub& stub);
    ~RespostasHomologacao();
    RespostasHomologacao(const RespostasHomologacao&) = delete;
    RespostasHomologacao& operator=(const RespostasHomologacao&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zeltest
