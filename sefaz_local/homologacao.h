#pragma once
// The answers of the homologation environment for the local stand-in: notes of the test
// environment authorised (synchronous batches of one note, or by receipt), their protocols found
// again by key as they were given, events registered on authorised notes (a cancellation marks the
// note) and returned with the note's query, numbers voided; anything of the production environment
// refused (252), and justifications or corrections outside the schema's bounds refused (215). What
// the authority refuses once it remembers is refused too: a note authorised again (204), a note of
// a voided number (206), an event registered again (573), a range voided again (256) or holding a
// number used (241). An EPEC (the declaration of a note issued in EPEC contingency, emission type
// 4) is registered before its note is received (136, with its registration number), refused when
// the key does not name emission type 4 (616), when the key has one already (573) or when its
// moment of issue is after its receipt (703); its note is then authorised under the same key only
// when it carries what the EPEC declared (467 otherwise), and a note of emission type 4 without
// an EPEC is refused (468). Each request is logged on standard output, one line.
//
// With a state file, what it authorised, registered and voided, and its receipt and protocol
// counters, are kept there (written whole after every change, before the answer goes out) and
// read again at the next start, so queries, cancellations and events of earlier runs answer as
// the authority would and no receipt or protocol number is given twice. Without one (the tests'
// stand-in) it remembers for as long as it lives.
#include <QString>
#include <QStringList>
#include <memory>

namespace zeltest {

class SefazStub;

// Scripts every service of the stand-in with these answers, for as long as the stand-in lives.
class RespostasHomologacao {
public:
    // ArquivoEstado empty: nothing kept beyond this object. Otherwise its folder is made the user's
    // alone (0700) and the file (0600) is held by this object alone (another holder is refused,
    // std::runtime_error). A file that cannot be read as the state this program writes is set aside
    // beside itself (nothing is deleted), the stand-in starts without the earlier notes, with
    // receipt and protocol counters taken from the clock so that none given before comes again,
    // and Avisos says what was found and done. A file that cannot be set aside raises.
    explicit RespostasHomologacao(SefazStub& stub, const QString& ArquivoEstado = QString());
    ~RespostasHomologacao();
    RespostasHomologacao(const RespostasHomologacao&) = delete;
    RespostasHomologacao& operator=(const RespostasHomologacao&) = delete;

    // What the start found that the person who started the stand-in must know, one text each.
    QStringList Avisos() const;
    // The file the state is kept in, by default: "sefaz_local/homologacao.json" under the
    // program's data folder.
    static QString ArquivoEstadoPadrao();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zeltest
