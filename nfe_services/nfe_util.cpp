#include "nfe_services/nfe_util.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/limites_xml.h"
#include "fiscal_toolkit/xml/signature.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <QFile>

namespace vorq {

QString GerarXmlAssinaturaReferencia(const TNFeSignature& s, const QString& Uri, bool identar)
{
    QString id = Uri.startsWith(QLatin1Char('#')) ? Uri.mid(1) : Uri;
    TSignature sig;
    // The toolkit writer puts "#NFe" before the URI; the marker lets us put the real reference back.
    sig.URI = QStringLiteral("\x01") + id;
    sig.DigestValue = s.DigestValue;
    sig.SignatureValue = s.SignatureValue;
    sig.X509Certificate = s.X509Certificate;
    sig.Gerador.Opcoes.IdentarXML = identar;
    sig.GerarXML();
    QString r = sig.Gerador.ArquivoFormatoXML;
    r.replace(QStringLiteral("#NFe\x01"), QStringLiteral("#"));
    return r;
}

QString DataHoraComFuso(const QDateTime& dh, const QString& UF)
{
    if (!dh.isValid())
        return ObterFusoHorario(UF, dh);
    return DataHoraComFusoParaXML(dh, UF);
}

QString NomeArquivoSeguro(const QString& Nome)
{
    QString r;
    r.reserve(Nome.size());
    for (QChar c : Nome)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('-') || c == QLatin1Char('_') ||
            c == QLatin1Char('.'))
            r.append(c);
    while (r.contains(QStringLiteral("..")))
        r.replace(QStringLiteral(".."), QStringLiteral("."));
    while (r.startsWith(QLatin1Char('.')))
        r.remove(0, 1);
    return r;
}

QString LerArquivoTexto(const QString& CaminhoArquivo)
{
    // Its line ends are left as they are: a document read from it is measured (by the door among
    // others) at the file's own size, never at a size its line ends made larger.
    return VorqUtil::DecodificarDocumento(LerDocumentoLimitado(CaminhoArquivo));
}

QString LerArquivoResposta(const QString& CaminhoArquivo)
{
    LimitesXml limites;
    limites.bytes = kBytesArquivoDeDocumentos;
    TLeitor l;
    l.CarregarArquivo(CaminhoArquivo, limites);
    return l.Arquivo;
}

void LerAssinatura(const QString& Texto, TNFeSignature& s)
{
    TLeitor l;
    l.Arquivo = Texto;
    if (l.rExtrai(1, QStringLiteral("Signature")).isEmpty())
        return;
    s.URI = l.rAtributo(QStringLiteral("URI"), QStringLiteral("Reference")).toString();
    s.DigestValue = l.rCampo(tcStr, QStringLiteral("DigestValue")).toString();
    s.SignatureValue = l.rCampo(tcStr, QStringLiteral("SignatureValue")).toString();
    s.X509Certificate = l.rCampo(tcStr, QStringLiteral("X509Certificate")).toString();
}

} // namespace vorq

#include "fiscal_toolkit/util/vorq_util.h"

namespace vorq {

QByteArray XmlComDeclaracaoUTF8(const QByteArray& XML)
{
    if (VorqUtil::DeclaraUTF8(XML))
        return XML;
    const QByteArray utf8 = VorqUtil::DocumentoEmUTF8(XML);
    if (VorqUtil::DeclaraUTF8(utf8))
        return utf8;
    return DECLARACAO_UTF8_BYTES + utf8;
}

QString TextoDoXml(const QByteArray& XML)
{
    const QString texto = VorqUtil::DecodificarDocumento(XML);
    return texto.trimmed().startsWith(QLatin1String("<?xml")) ? VorqUtil::RemoverDeclaracaoXml(texto) : texto;
}

} // namespace vorq
