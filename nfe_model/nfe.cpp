#include "nfe_model/nfe.h"

#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_model/nfe_reader.h"

TNFe::TNFe()
{
    Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    Emit.EnderEmit.cPais = 1058;
    Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    Dest.EnderDest.cPais = 1058;
}

void TNFe::SetXMLString(const QByteArray& xml)
{
    TNFeR leitor(*this);
    leitor.Leitor().Arquivo = QString::fromUtf8(xml);
    leitor.LerXml();
}

QString TInfNFe::VersaoStr() const
{
    if (FVersao > 0)
        return QStringLiteral("versao=\"") + QString::number(FVersao, 'f', 2) + QLatin1Char('"');
    return QStringLiteral("versao=\"2.00\"");
}

QString TveicProd::CombDescricao() const
{
    static const char* const nomes[] = {
        "01 - ALCOOL", "02 - GASOLINA", "03 - DIESEL", "04 - GASOGENIO", "05 - GAS METANO",
        "06 - ELETRICO/FONTE INTERNA", "07 - ELETRICO/FONTE EXTERNA", "08 - GASOL/GAS NATURAL COMBUSTIVEL",
        "09 - ALCOOL/GAS NATURAL COMBUSTIVEL", "10 - DIESEL/GAS NATURAL COMBUSTIVEL", "11 - VIDE/CAMPO/OBSERVACAO",
        "12 - ALCOOL/GAS NATURAL VEICULAR", "13 - GASOLINA/GAS NATURAL VEICULAR", "14 - DIESEL/GAS NATURAL VEICULAR",
        "15 - GAS NATURAL VEICULAR", "16 - ALCOOL/GASOLINA", "17 - GASOLINA/ALCOOL/GAS NATURAL",
        "18 - GASOLINA/ELETRICO"};
    bool ok = false;
    const int n = tpComb.trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= 18)
        return QString::fromLatin1(nomes[n - 1]);
    return tpComb;
}
