#include "tests/nfe_services_ws/ws_fixture.h"

#include "support/test_certs.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace nfewstest {

QString Schema(const QString& elemento)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xs:schema "
                          "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                          "targetNamespace=\"http://www.portalfiscal.inf.br/nfe\" elementFormDefault=\"qualified\">"
                          "<xs:element name=\"%1\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\" "
                          "minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence><xs:anyAttribute "
                          "processContents=\"skip\"/></xs:complexType></xs:element></xs:schema>")
        .arg(elemento);
}

QStringList ArquivosSob(const QString& pasta, const QString& filtro)
{
    QStringList r;
    QDirIterator it(pasta, {filtro}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    return r;
}

QString GravarTabelaServicos(const QString& marca, const QString& tabela)
{
    static int n = 0;
    const QString ini = QCoreApplication::applicationDirPath() + QStringLiteral("/VorqNFeServicos-") + marca +
                        QStringLiteral("%1-%2.ini").arg(QCoreApplication::applicationPid()).arg(++n);
    QFile f(ini);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(tabela.toUtf8());
    f.close();
    return ini;
}

void LigarAoStub(vorq::TConfiguracoesNFe& c, const zeltest::TempDir& dir, const QString& ini)
{
    c.Arquivos().SetIniServicos(ini);
    c.WebServices().SetArquivoCA(zeltest::gravarCA(dir.path()));
    QDir().mkpath(dir.file(QStringLiteral("schemas")));
    dir.write(QStringLiteral("schemas/nfe_v4.00.xsd"), Schema(QStringLiteral("NFe")).toUtf8());
    dir.write(QStringLiteral("schemas/envEvento_v1.00.xsd"), Schema(QStringLiteral("envEvento")).toUtf8());
    dir.write(QStringLiteral("schemas/eventoEPEC_v1.00.xsd"), Schema(QStringLiteral("envEvento")).toUtf8());
}

} // namespace nfewstest
