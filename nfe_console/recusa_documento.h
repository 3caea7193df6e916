#pragma once
// How the console and the import tell the clerk that a signed document from a file was refused,
// in the same words on every road: what failed first, then who holds the certificate that signed it
// and which authority issued that certificate (the chain the office may have to install), then the
// file and that nothing was done with it. Each sentence apart.
#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <QString>

namespace vorq {
class TVorqDFe;
}

namespace zel::console {

// The sentences: Causa (a leading "Erro:" dropped, a full stop added), the holder and the
// authority when the certificate was read, then Conclusao.
QString TextoRecusa(const QString& Causa, const vorq::TDocumentoFiscal::Verificacao& Conferida,
                    const QString& Conclusao);

// A document of a file refused at the door. Message() ends in a conclusion that fits any road;
// a screen that knows what its button would have done says it with Texto().
class ERecusaDocumento : public vorq::EVorqDFeException {
public:
    enum TTipo { tdNFe, tdEvento };
    ERecusaDocumento(TTipo Tipo, const QString& Arquivo, const QString& Causa,
                     const vorq::TDocumentoFiscal::Verificacao& Conferida = {});

    // "A NF-e do arquivo "nome" não foi aceita." (an event's likewise) and then NadaFeito.
    QString Texto(const QString& NadaFeito) const;
    // The same with the conclusion given whole.
    QString TextoConcluido(const QString& Conclusao) const;

private:
    // What the file is, for a conclusion: "A NF-e do arquivo "nome"" or "O evento do arquivo "nome"".
    QString Documento() const;

    TTipo FTipo;
    QString FArquivo, FCausa;
    vorq::TDocumentoFiscal::Verificacao FConferida;
};

// The refusal of the file's documents after a road that reads them through the door raised Falha:
// each document is taken through the door again (shape, signature and signer with Verificador, and
// a note's protocol bound to its key and digest) to say which check failed first and what the
// signature check read of the certificate; Falha's own words when none of them fails.
ERecusaDocumento RecusaDoArquivo(ERecusaDocumento::TTipo Tipo, const QString& Arquivo,
                                 const vorq::EVorqDFeException& Falha, vorq::TVorqDFe& Verificador);

} // namespace zel::console
