#include "platform/ui/traducoes_qt.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace zel::ui {

namespace {

// Texts Qt shows that its pt_BR translations (6.4) do not hold. Asked only after those, so a
// translation they gain later wins.
class TraducoesFaltantes : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char*, int) const override
    {
        static const struct {
            const char* contexto;
            const char* texto;
            const char* traducao;
        } tabela[] = {
            {"QAbstractFileIconProvider", "Folder", "Pasta"},
            {"QAbstractFileIconProvider", "Drive", "Unidade"},
            {"QAbstractFileIconProvider", "Shortcut", "Atalho"},
            {"QAbstractFileIconProvider", "Alias", "Atalho"},
            {"QAbstractFileIconProvider", "Unknown", "Desconhecido"},
            {"QSidebar", "Remove", "Remover"},
        };
        if (!contexto || !texto)
            return {};
        for (const auto& t : tabela)
            if (std::strcmp(contexto, t.contexto) == 0 && std::strcmp(texto, t.texto) == 0)
                return QString::fromUtf8(t.traducao);
        return {};
    }
};

// The file dialog's model writes a file's size and date in the system's locale ("15 Dec 2026"
// under C): these columns are written in the Brazilian format instead. Sorting goes on in the
// model underneath.
class ColunasArquivoBrasileiras : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        if (papel == Qt::DisplayRole)
            if (auto* m = qobject_cast<QFileSystemModel*>(sourceModel())) {
                const QLocale br(QLocale::Portuguese, QLocale::Brazil);
                const QModelIndex arquivo = mapToSource(indice);
                if (indice.column() == 1 && !m->isDir(arquivo))
                    return br.formattedDataSize(m->size(arquivo));
                if (indice.column() == 3)
                    return br.toString(m->lastModified(arquivo), QLocale::ShortFormat);
            }
        return QIdentityProxyModel::data(indice, papel);
    }
};

} // namespace

bool CarregarTraducoesQt()
{
    QCoreApplication::installTranslator(new TraducoesFaltantes(QCoreApplication::instance()));
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    return QCoreApplication::installTranslator(t);
}

void TraduzirJanelaQt(QWidget* janela)
{
    if (auto* d = qobject_cast<QFileDialog*>(janela); d && !d->proxyModel())
        d->setProxyModel(new ColunasArquivoBrasileiras(d));
}

} // namespace zel::ui
