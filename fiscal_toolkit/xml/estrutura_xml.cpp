#include "fiscal_toolkit/xml/estrutura_xml.h"

#include "fiscal_toolkit/xml/limites_xml.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <libxml/parser.h>
#include <limits>

namespace vorq {

void ExigirDocumentoXmlCompleto(const QString& Texto)
{
    ExigirLimitesXml(Texto);
    // Refused before parsing: a DOCTYPE is never part of a fiscal document and only brings
    // entity declarations.
    if (Texto.contains(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive))
        throw EVorqDFeException(QStringLiteral("Documento XML com DOCTYPE não é aceito"));
    // The text is already decoded; its declared encoding no longer applies.
    const QByteArray bytes = Texto.toUtf8();
    if (bytes.size() > std::numeric_limits<int>::max())
        throw EVorqDFeException(QStringLiteral("Documento XML grande demais"));
    xmlParserCtxtPtr ctx = xmlNewParserCtxt();
    if (!ctx)
        throw EVorqDFeException(QStringLiteral("Falha ao analisar o documento XML"));
    xmlDocPtr doc = xmlCtxtReadMemory(ctx, bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                          XML_PARSE_IGNORE_ENC);
    const bool ok = doc && ctx->wellFormed && xmlDocGetRootElement(doc);
    const int linha = ctx->lastError.line;
    if (doc)
        xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctx);
    if (!ok)
        throw EVorqDFeException(
            QStringLiteral("Documento XML incompleto ou malformado (linha %1)").arg(qMax(linha, 1)));
}

} // namespace vorq
