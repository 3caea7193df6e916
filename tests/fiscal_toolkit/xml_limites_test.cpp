// The bounds of an outside document, checked in one pass before any parse: its size, the
// attributes on one tag, the depth of its tree. What the pass skips (comments, CDATA, quoted
// values, declarations) is not counted; a text that is not well-formed is left to its parser.
#include "backends_comum.h"
#include "fiscal_toolkit/xml/limites_xml.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <gtest/gtest.h>

#include <QString>

using namespace vorq;
using backends::Atributos;

namespace {

QByteArray Aninhados(int n)
{
    return QByteArray("<a>").repeated(n) + "x" + QByteArray("</a>").repeated(n);
}

} // namespace

TEST(LimitesXml, TamanhoAtributosEProfundidade)
{
    const QString atributos = QStringLiteral("Erro: O elemento <nfeProc> do documento traz mais de 10 atributos, mais "
                                             "do que um documento fiscal tem");
    const QString fundo = QStringLiteral("Erro: O documento tem elementos a mais de 20 níveis de profundidade, mais do "
                                         "que um documento fiscal tem");
    const struct {
        const char* nome;
        QByteArray texto;
        QString erro;
    } casos[] = {
        {"nota comum", "<?xml version=\"1.0\"?><nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                       "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><ide><cUF>35</cUF></ide></infNFe></NFe></nfeProc>",
         QString()},
        {"dez atributos", "<nfeProc" + Atributos(10) + "/>", QString()},
        {"onze atributos", "<nfeProc" + Atributos(11) + "/>", atributos},
        {"declarações de namespace contam", "<nfeProc xmlns=\"a\" xmlns:b=\"b\"" + Atributos(9) + "/>", atributos},
        {"100.000 atributos", "<nfeProc" + Atributos(100000) + "><NFe/></nfeProc>",
         QStringLiteral("Erro: O documento tem 1444 KB, acima do limite de 1024 KB de um documento fiscal")},
        {"'=' dentro dos valores não conta", "<nfeProc a=\"b=c=d=e=f=g=h=i=j=k=l\" b='x=y'><a/></nfeProc>", QString()},
        {"'>' dentro de um valor não encerra a marca", "<nfeProc b=\">\"" + Atributos(10) + "/>", atributos},
        {"atributos em comentário, CDATA e declaração não contam",
         "<!DOCTYPE x [<!ENTITY e \"" + Atributos(20) + "\">]><nfeProc><!--<a" + Atributos(20) + "/>--><x><![CDATA[<a" +
             Atributos(20) + "/>]]></x><?pi" + Atributos(20) + "?></nfeProc>",
         QString()},
        {"vinte níveis", Aninhados(20), QString()},
        {"vinte e um níveis", Aninhados(21), fundo},
        {"vinte e um níveis com o último vazio", Aninhados(20).replace("x", "<b/>"), fundo},
        {"fechamentos a mais não aprofundam", QByteArray("</a>").repeated(50) + Aninhados(20), QString()},
        {"texto malformado fica para o analisador", "<nfeProc a=\"1\" <b c=\"", QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ConferirLimitesXml(QByteArrayView(c.texto)).toStdString(), c.erro.toStdString());
        // The same on the decoded text.
        EXPECT_EQ(ConferirLimitesXml(QStringView(QString::fromUtf8(c.texto))).toStdString(), c.erro.toStdString());
    }
    EXPECT_THROW(ExigirLimitesXml(QByteArrayView(Aninhados(21))), EVorqDFeException);
    EXPECT_NO_THROW(ExigirLimitesXml(QByteArrayView(Aninhados(20))));
}
