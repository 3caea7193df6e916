#include "platform/report/registro.h"

#include <QHash>

namespace zel::report {

namespace {
QHash<QString, MontaRelatorio>& tabela() {
    static QHash<QString, MontaRelatorio> t;
    return t;
}
QString chave(const QString& projeto, const QString& nome) {
    return projeto.trimmed().toLower() + QLatin1Char('/') + nome.trimmed().toLower();
}
}  // namespace

void registraRelatorio(const QString& projeto, const QString& nome, MontaRelatorio monta) {
    tabela().insert(chave(projeto, nome), std::move(monta));
}

bool relatorioRegistrado(const QString& projeto, const QString& nome) {
    return tabela().contains(chave(projeto, nome));
}

std::unique_ptr<Relatorio> criaRelatorio(const QString& projeto, const QString& nome, const Parametros& parametros) {
    const auto it = tabela().constFind(chave(projeto, nome));
    if (it == tabela().constEnd())
        throw ErroRelatorio(QStringLiteral("Relatório não encontrado: %1/%2").arg(projeto, nome));
    auto rel = std::make_unique<Relatorio>();
    (*it)(*rel, parametros);
    return rel;
}

}  // namespace zel::report
