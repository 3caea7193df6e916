#pragma once
// The NF-e 2.00 document written by GerarNFe from the host's positional blocks.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tv {

// The host's blocks, one text per slot.
struct EntradaNFe {
    QStringList ide;    // 19 slots
    QStringList emitente;  // 15
    QStringList dest;   // 37
    QList<QStringList> itens; // 83 each
    QStringList total;  // 19
    QStringList transp; // 16
    QStringList cobr;   // 6
    QStringList infAdic; // 21
};

// The slots of each block; a shorter block is refused.
constexpr int SlotsIde = 19, SlotsEmit = 15, SlotsDest = 37, SlotsItem = 83, SlotsTotal = 19,
              SlotsTransp = 16, SlotsCobr = 6, SlotsInfAdic = 21;

// A failure that ends GerarNFe with "Erro 1.10!".
class ErroNFe : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The document's lines, each ended by CR LF: one element per line, indented by blanks. Values are
// escaped so that none can leave its element; the file is UTF-8 throughout.
class EscritorNFe {
public:
    void linha(int recuo, const QString& texto);
    void elemento(int recuo, const QString& nome, const QString& valor);
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// The configuration values one call reads.
struct ConfiguracaoNFe {
    QString cnpj, ufChave, ufEmitente, pathPrincipal, versao, tipoDanfe, ambiente, verProc;
};
ConfiguracaoNFe LeConfiguracaoNFe();

// Reads a slot that must hold a 32-bit integer; throws ErroNFe otherwise.
qint64 LeInteiro(const QString& texto);

// The document for the input; `id` receives "NFe" + key. Throws ErroNFe.
QByteArray EscreveNFe(const EntradaNFe& e, const ConfiguracaoNFe& c, QString* id);
// One det group (item number from 1).
void EscreveItem(EscritorNFe& w, const QStringList& item, int numero);

// The export's work: writes the file (and signs it on request); returns the Id or "Erro 1.10!".
QString GerarNFe(const EntradaNFe& e, bool assinar);

// The texts between ";" of a list: each value is taken up to its ";"; a last value without one is
// taken whole and ends the list.
QStringList ValoresLista(const QString& lista);

} // namespace tv
