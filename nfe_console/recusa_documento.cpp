#include "nfe_console/recusa_documento.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/webservice/vorq_dfe.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vinculo_protocolo.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>

namespace zel::console {

QString TextoRecusa(const QString& Causa, const vorq::TDocumentoFiscal::Verificacao& v, const QString& Conclusao)
{
    QString causa = Causa.trimmed();
    if (causa.startsWith(QLatin1String("Erro:")))
        causa = causa.mid(5).trimmed();
    if (!causa.isEmpty() && !causa.endsWith(QLatin1Char('.')))
        causa += QLatin1Char('.');
    QStringList frases;
    if (!causa.isEmpty())
        frases << causa;
    if (!v.Titular.isEmpty())
        frases << (v.Assinante.isEmpty() || v.Assinante == v.Titular
                       ? QStringLiteral("Titular do certificado: %1.").arg(v.Titular)
                       : QStringLiteral("Titular do certificado: %1 (%2).").arg(v.Titular, v.Assinante));
    if (!v.Emissor.isEmpty())
        frases << QStringLiteral("Autoridade certificadora que o emitiu: %1.").arg(v.Emissor);
    frases << Conclusao;
    return frases.join(QStringLiteral("\n\n"));
}

namespace {

QString nome(const QString& arquivo) { return QFileInfo(arquivo).fileName(); }

} // namespace

ERecusaDocumento::ERecusaDocumento(TTipo Tipo, const QString& Arquivo, const QString& Causa,
                                   const vorq::TDocumentoFiscal::Verificacao& Conferida)
    : vorq::EVorqDFeException(TextoRecusa(Causa, Conferida,
                                          (Tipo == tdNFe ? QStringLiteral("A NF-e do arquivo \"%1\" não foi aceita. Nada foi "
                                                                          "feito com ela.")
                                                         : QStringLiteral("O evento do arquivo \"%1\" não foi aceito. Nada "
                                                                          "foi feito com ele."))
                                              .arg(nome(Arquivo)))),
      FTipo(Tipo), FArquivo(Arquivo), FCausa(Causa), FConferida(Conferida)
{
}

QString ERecusaDocumento::Documento() const
{
    return (FTipo == tdNFe ? QStringLiteral("A NF-e do arquivo \"%1\"") : QStringLiteral("O evento do arquivo \"%1\""))
        .arg(nome(FArquivo));
}

QString ERecusaDocumento::Texto(const QString& NadaFeito) const
{
    const QString recusa = Documento() + (FTipo == tdNFe ? QStringLiteral(" não foi aceita.") : QStringLiteral(" não foi aceito."));
    return TextoConcluido(NadaFeito.isEmpty() ? recusa : recusa + QLatin1Char(' ') + NadaFeito);
}

QString ERecusaDocumento::TextoConcluido(const QString& Conclusao) const
{
    return TextoRecusa(FCausa, FConferida, Conclusao);
}

ERecusaDocumento RecusaDoArquivo(ERecusaDocumento::TTipo Tipo, const QString& Arquivo,
                                 const vorq::EVorqDFeException& Falha, vorq::TVorqDFe& Verificador)
{
    // No file read here is larger than the roads themselves take.
    constexpr qint64 kTamanhoMaximo = 20 * 1024 * 1024;
    QFile f(Arquivo);
    if (!QFileInfo(Arquivo).isFile() || f.size() > kTamanhoMaximo || !f.open(QIODevice::ReadOnly))
        return ERecusaDocumento(Tipo, Arquivo, Falha.Message());
    const QString texto = VorqUtil::DecodificarDocumento(f.read(kTamanhoMaximo));
    const QStringList documentos =
        Tipo == ERecusaDocumento::tdNFe ? vorq::TNotasFiscais::DividirDocumentos(texto) : QStringList{texto};
    const QString esperado = Tipo == ERecusaDocumento::tdNFe ? QStringLiteral("infNFe") : QStringLiteral("infEvento");
    for (const QString& documento : documentos) {
        const QByteArray xml = VorqUtil::RemoverDeclaracaoXml(documento).toUtf8();
        std::optional<vorq::TDocumentoFiscal> doc;
        try {
            doc.emplace(xml);
        } catch (const vorq::EVorqDFeException& e) {
            return ERecusaDocumento(Tipo, Arquivo, e.Message());
        }
        if (doc->ElementoAssinado() != esperado)
            return ERecusaDocumento(Tipo, Arquivo,
                                    Tipo == ERecusaDocumento::tdNFe
                                        ? QStringLiteral("O documento não é uma NF-e: o elemento raiz é <%1>").arg(doc->Raiz())
                                        : QStringLiteral("O documento não é um evento de NF-e: o elemento raiz é <%1>")
                                              .arg(doc->Raiz()));
        const vorq::TDocumentoFiscal::Verificacao v = Verificador.ConferirDocumento(*doc);
        if (!v.Erro.isEmpty())
            return ERecusaDocumento(Tipo, Arquivo, v.Erro, v);
        if (Tipo == ERecusaDocumento::tdNFe) {
            const vorq::TVinculoNFe vinculo = vorq::LerVinculoNFe(doc->Texto());
            const QString outro = vinculo.ComProtocolo ? vorq::ConferirVinculo(vinculo, vinculo.chNFe, vinculo.digVal) : QString();
            if (!outro.isEmpty())
                return ERecusaDocumento(Tipo, Arquivo, outro, v);
        }
    }
    return ERecusaDocumento(Tipo, Arquivo, Falha.Message());
}

} // namespace zel::console
