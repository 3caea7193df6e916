/*
 * Looks up municipalities on the institute's page by code or by name and scrapes the result table.
 * Both searches empty fCidades, check the argument, fetch the page and let ProcessarResposta
 * refill the list, which the name search may then filter. OnBuscaEfetuada runs last, on the final
 * list, also when nothing was found but not after an exception.
 */
#include "registrations/lookups/vorq_ibge.h"

#include "fiscal_toolkit/util/vorq_util.h"

namespace vorq {

using namespace VorqUtil;

int TVorqIBGE::BuscarPorCodigo(int ACodigo)
{
    fCidades.clear();
    if (ACodigo == 0)
        throw EVorqIBGEException(QStringLiteral("Código do Município deve ser informado"));
    HTTPGet(config.urlIBGE + QLatin1String(Caminho) + QStringLiteral("?codigo=") + QString::number(ACodigo));
    ProcessarResposta();
    if (OnBuscaEfetuada)
        OnBuscaEfetuada(*this);
    return int(fCidades.size());
}

int TVorqIBGE::BuscarPorNome(const QString& ACidade, const QString& AUF, bool Exata, bool ComparacaoCaseSensitive)
{
    fCidades.clear();
    const QString p = URLEncode(ACidade);
    if (p.isEmpty())
        throw EVorqIBGEException(QStringLiteral("Nome do Município deve ser informado"));
    HTTPGet(config.urlIBGE + QLatin1String(Caminho) + QStringLiteral("?nome=") + p);
    ProcessarResposta();

    // AUF must match as written, whatever ComparacaoCaseSensitive says; only the names are
    // normalised before they are compared.
    if (!AUF.isEmpty() || Exata) {
        auto normal = [&](const QString& s) {
            const QString t = RemoverAcentos(s);
            return ComparacaoCaseSensitive ? t : t.toUpper();
        };
        const QString alvo = normal(ACidade);
        std::erase_if(fCidades, [&](const TVorqIBGECidade& c) {
            if (!AUF.isEmpty() && c.fUF != AUF)
                return true;
            return Exata && normal(c.fMunicipio) != alvo;
        });
    }
    if (OnBuscaEfetuada)
        OnBuscaEfetuada(*this);
    return int(fCidades.size());
}

void TVorqIBGE::ProcessarResposta()
{
    const QString resp = RespostaTexto();
    // Markup is searched in a lower-case copy but cut from the original text, so names keep their
    // case. A page without the block or its table leaves the list empty and raises nothing.
    const QString baixa = resp.toLower();
    const qsizetype div = baixa.indexOf(QStringLiteral("<div id=\"miolo_interno\">"));
    if (div < 0)
        return;
    const qsizetype ini = baixa.indexOf(QStringLiteral("<table"), div);
    if (ini < 0)
        return;
    const qsizetype fim = baixa.indexOf(QStringLiteral("</table>"), ini);
    if (fim < 0)
        return;
    const QString tabela = resp.mid(ini, fim + 8 - ini);
    QString texto = RemoverTagsHTML(tabela).trimmed();
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList linhas = texto.split(QLatin1Char('\n'));

    auto inteiro = [](const QString& s, bool& ok) { return s.trimmed().toInt(&ok); };
    qsizetype i = 0;
    // A municipality takes five consecutive lines: state code, state, municipality code, name,
    // area. When lines i and i + 2 are not both valid codes, as in a heading, the scan moves one
    // line on and tries again. After a match it skips all five, so an area is not tried as the
    // next state code.
    while (i < linhas.size()) {
        bool ok1 = false, ok2 = false;
        const int uf = inteiro(linhas[i], ok1);
        if (ok1 && uf >= 1 && uf <= 99 && i + 4 < linhas.size()) {
            const int mun = inteiro(linhas[i + 2], ok2);
            if (ok2 && mun > 0) {
                TVorqIBGECidade c;
                c.fCodUF = uf;
                c.fUF = linhas[i + 1].trimmed();
                c.fCodMunicio = mun;
                c.fMunicipio = TextoPlano(linhas[i + 3]);
                c.fArea = TextoParaFloatDef(linhas[i + 4].trimmed(), 0);
                fCidades.push_back(c);
                i += 5;
                continue;
            }
        }
        ++i;
    }
}

} // namespace vorq
