#pragma once
// The file side of the console's "Importação": the file is refused by its size before it is read,
// then loaded, and every note in it checked before anything reaches the note tables:
// - its number (nNF) as written must be a number (1 to 999999999);
// - a note of anyone else (a supplier's) must carry a signature that holds and the tax
//   authority's authorisation (cStat 100 or 150) whose key is the note's and whose digest is the
//   signature's; the key itself must hold (check digit) and name the note's issuer, model, series
//   and number;
// - a note of the company's own may be one not yet authorised (a TXT file, or an XML without a
//   protocol): it is imported on purpose, as an open note to be validated and sent like a note
//   typed in; a signature or protocol it does carry must hold as above.
#include "nfe_model/nfe.h"

#include <QList>
#include <QString>

namespace vorq {
class TNotasFiscais;
}

namespace zel::console {

// Files above this size are refused unread: a file of notes to import holds a few thousand.
constexpr qint64 kTamanhoMaximoArquivoNFe = 20 * 1024 * 1024;

struct LeituraImportacao {
    // The notes read, as the note list given to LerArquivoImportacao holds them: valid while that
    // list is left as it is.
    QList<const TNFe*> Documentos;
    QString Recusa;   // the message shown instead; empty when every note may be imported
    // What the signature check says once (no trusted authorities named, so the signer's was not
    // checked): shown to the user besides the log.
    QString Aviso;
};

// Loads the file into Notas (emptied first) and checks its notes against the company's CNPJ.
LeituraImportacao LerArquivoImportacao(const QString& Arquivo, vorq::TNotasFiscais& Notas,
                                       const QString& CNPJEmpresa);

} // namespace zel::console
